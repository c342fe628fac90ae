// Where the parts of a walking figure are in each frame, shared by the body suit and the face.
#pragma once

#include "shape.h"

namespace assets {

// A figure facing left: seen from the front (walking down-left) or from behind (up-left).
// "Near" limbs are the ones closer to the viewer, on the right of the picture.
struct FigurePose {
    double bob = 0.0;
    Vec2 head;
    double headRadius = 12.0;
    Vec2 shoulderNear, shoulderFar, handNear, handFar;
    Vec2 hipNear, hipFar, footNear, footFar;
};

FigurePose figurePose(int frame, bool fromBehind);

}  // namespace assets
