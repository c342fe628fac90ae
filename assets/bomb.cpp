#include "art.h"
#include "art_parts.h"

namespace assets {

std::vector<Image> bombFrames(int direction) {
    // The cap leans the way the bomb faces; seen from behind it stands more upright.
    const bool right = direction == 1 || direction == 2;
    const bool fromBehind = direction == 0 || direction == 1;
    const double lean = (fromBehind ? 0.3 : 0.6) * (right ? 1.0 : -1.0);
    std::vector<Image> frames;
    for (int i = 0; i < walkFrames; ++i) {
        Canvas canvas(64, 128);
        BombLook look;
        look.centre = {32.0, 79.0};
        look.radius = 20.5;
        look.capLean = lean;
        look.fuseLeft = 1.0 - static_cast<double>(i) / walkFrames;
        // Flashes red-hot in the last frames of the fuse.
        look.glowing = i >= 8 && i % 2 == 1;
        paintBomb(canvas, look);
        frames.push_back(canvas.resolve());
    }
    return frames;
}

}  // namespace assets
