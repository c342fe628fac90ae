// One square of the map: its height in height units, the images of its top and front faces, and
// the drawables queued on it for the frame being drawn.
#pragma once

#include <vector>

#include "platform/d3d8/d3d8.h"

class Drawable;

// An entry of a tile's draw list: the drawable and the screen offset (pixels) of its centre from
// the centre of the tile at height 0.
struct QueuedDrawable {
    Drawable* drawable;
    float sx;
    float sy;
};

struct Tile {
    int height = 0;
    // Not owned: images of the tile texture set; null for a number outside the set.
    IDirect3DTexture8* topTexture = nullptr;
    IDirect3DTexture8* sideTexture = nullptr;
    // In ascending sy; empty between frames.
    std::vector<QueuedDrawable> drawList;
};
