// The textures of one sprite animation, in frame order. The texture store owns them.
#pragma once

#include <vector>

#include "d3d8.h"

using FrameList = std::vector<IDirect3DTexture8*>;
