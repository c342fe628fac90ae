// Pre-transformed vertices of the two formats that the game draws.
#pragma once

#include "platform/d3d8/d3d8.h"

namespace d3d8test {

struct TexturedVertex {
    float x, y, z, rhw, u, v;
};
struct ColouredVertex {
    float x, y, z, rhw;
    DWORD diffuse;
    float u, v;
};
static_assert(sizeof(TexturedVertex) == 24 && sizeof(ColouredVertex) == 28);

}  // namespace d3d8test
