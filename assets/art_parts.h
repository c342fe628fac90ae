// Pieces of art used by more than one image.
#pragma once

#include <vector>

#include "canvas.h"

namespace assets {

// The dark line around every drawn part.
inline const Colour inkColour{0.09, 0.08, 0.11, 1.0};

// Pairs the left-facing frames with their mirror images for the directions facing right.
std::vector<Image> mirroredFrames(const std::vector<Image>& frames);

struct BombLook {
    Vec2 centre;
    double radius = 20.0;
    double fuseLeft = 1.0;  // 1: a whole fuse, 0: burnt down
    double capLean = -0.5;  // radians from upright, negative leans left
    bool glowing = false;   // about to go off
    bool spark = true;
};
void paintBomb(Canvas& canvas, const BombLook& look);

Shape heartShape(Vec2 centre, double size);

}  // namespace assets
