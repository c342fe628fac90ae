/*
 * Draws the five 32x32 frames of the homing arrow: a rounded shaft joined to a triangular head,
 * bobbing down and back, with a halo and a body colour that brighten together.
 */
#include "art.h"
#include "art_parts.h"
#include "det_math.h"

namespace assets {

std::vector<Image> homingArrowFrames() {
    const int frames = 5;
    std::vector<Image> out;
    for (int i = 0; i < frames; ++i) {
        const double phase = 2.0 * pi * i / frames;
        // Frame 2 has phase 4pi/5, so bob = 2.5 * (1 + 0.809) ≈ 4.52 pixels, near the lowest
        // point.
        const double bob = 2.5 * (1.0 - dcos(phase));  // down and back up over the cycle
        const double pulse = 0.5 - 0.5 * dcos(phase);  // brightest at the bottom of the bob
        Canvas canvas(32, 32);
        const double y = 2.0 + bob;
        const Shape arrow = unite(roundedBox({16.0, y + 6.0}, {3.6, 6.0}, 1.2),
                                  polygon({{5.0, y + 11.0}, {27.0, y + 11.0}, {16.0, y + 23.0}}));
        canvas.fill(offset(arrow, 2.5), solid({1.0, 0.85, 0.2, 0.25 + 0.3 * pulse}));
        const Colour body = mix(rgb(230, 40, 30), rgb(255, 140, 60), pulse);
        canvas.outlined(arrow, pillow(body, 3.0, 0.6, 0.5), inkColour, 1.3);
        out.push_back(canvas.resolve());
    }
    return out;
}

}  // namespace assets
