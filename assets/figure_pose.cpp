/*
 * Places the joints of the left-facing figure for one walk frame from a sine phase over
 * walkFrames. The feet swing opposite each other along stride, each hand swings against its foot
 * at 0.7 of that, and the body bobs twice a cycle.
 */
#include "figure_pose.h"

#include <algorithm>
#include <cmath>

#include "art.h"
#include "det_math.h"

namespace assets {

FigurePose figurePose(int frame, bool fromBehind) {
    const double phase = 2.0 * pi * frame / walkFrames;
    const double swing = dsin(phase);
    const double c = dcos(phase);
    // Each foot lifts while it swings forward, and both rest in frame 0, the standing pose.
    const double liftNear = 8.0 * std::max(0.0, c) * (1.0 - c);
    const double liftFar = 8.0 * std::max(0.0, -c) * (1.0 + c);
    const Vec2 stride = fromBehind ? Vec2{-6.0, -2.5} : Vec2{-6.0, 2.5};

    FigurePose p;
    p.bob = 1.5 * std::abs(swing);
    p.head = {fromBehind ? 32.0 : 31.0, 45.0 + p.bob};
    p.shoulderNear = {40.0, 61.0 + p.bob};
    p.shoulderFar = {24.0, 61.0 + p.bob};
    p.handNear = Vec2{42.5, 73.0 + p.bob} - stride * (0.7 * swing);
    p.handFar = Vec2{21.5, 73.0 + p.bob} + stride * (0.7 * swing);
    p.hipNear = {35.5, 79.0 + p.bob};
    p.hipFar = {28.5, 79.0 + p.bob};
    p.footNear = Vec2{35.5, 94.0} + stride * swing - Vec2{0.0, liftNear};
    p.footFar = Vec2{28.5, 93.0} - stride * swing - Vec2{0.0, liftFar};
    return p;
}

}  // namespace assets
