// The textures of one sprite animation, in frame order. The texture store owns them.
#pragma once

#include <vector>

#include "platform/d3d8/d3d8.h"

using FrameList = std::vector<IDirect3DTexture8*>;
