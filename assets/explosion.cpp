/*
 * Draws the seven 64x64 explosion frames. In each, a ball whose edge is pushed in and out by
 * seeded noise is filled with a fire paint that is hotter towards the centre. The first three
 * frames also get eight sparks. Radius, heat and opacity come from the per-frame tables, so the
 * blast grows and then cools into fading smoke.
 */
#include <algorithm>
#include <cmath>

#include "art.h"
#include "art_parts.h"
#include "det_math.h"
#include "random.h"

namespace assets {

namespace {

// Heat 1 is white-hot, 0 is cold smoke.
Colour fireColour(double heat) {
    const Colour stops[5] = {{0.32, 0.3, 0.3, 1.0}, {0.75, 0.16, 0.05, 1.0}, {1.0, 0.5, 0.08, 1.0}, {1.0, 0.88, 0.3, 1.0}, {1.0, 1.0, 0.9, 1.0}};
    // Heat is spread over four segments between five stops: heat 0.6 gives x = 2.4, which lies 40%
    // of the way from orange to yellow.
    const double x = clamp01(heat) * 4.0;
    const int i = std::min(3, static_cast<int>(x));
    return mix(stops[i], stops[i + 1], x - i);
}

}  // namespace

std::vector<Image> explosionFrames() {
    const Vec2 centre{24.0, 32.0};
    const double radii[7] = {9.0, 15.0, 20.0, 23.0, 24.0, 24.0, 24.0};
    const double heats[7] = {1.0, 0.9, 0.75, 0.6, 0.42, 0.25, 0.12};
    const double alphas[7] = {1.0, 1.0, 0.97, 0.92, 0.82, 0.65, 0.4};
    std::vector<Image> frames;
    for (int f = 0; f < 7; ++f) {
        Canvas canvas(64, 64);
        const double r = radii[f];
        const double heat = heats[f];
        const double alpha = alphas[f];
        const auto seed = static_cast<std::uint32_t>(77 + f);
        // A ragged ball: its edge moves in and out with noise, growing puffier as it cools.
        const Shape ball{[=](Vec2 p) {
                             const Vec2 q = p - centre;
                             const double n = fractalNoise(seed, q.x / 6.0 + 10.0, q.y / 6.0 + 10.0, 3);
                             // The bounds reach 1.1r, so the edge must stay inside them; noise of
                             // 1 puts it at 1.08r.
                             return length(q) - r * (0.78 + 0.3 * n);
                         },
                         {centre.x - r * 1.1, centre.y - r * 1.1, centre.x + r * 1.1, centre.y + r * 1.1}};
        const Paint fire{[=](Vec2 p, double, Vec2) {
                             const Vec2 q = p - centre;
                             const double n = fractalNoise(seed + 5, q.x / 4.0 + 20.0, q.y / 4.0 + 20.0, 3);
                             const double inner = 1.0 - clamp01(length(q) / r);
                             // inner is 1 at the centre and 0 at r, so heat shifts from -0.35 at
                             // the rim to +0.35 at the centre; in frame 0 the centre reaches 1.35
                             // and clamps to white-hot.
                             Colour c = fireColour(heat - 0.35 + inner * 0.7 + (n - 0.5) * 0.5);
                             c.a = alpha * (0.55 + 0.45 * smoothstep(0.0, 0.35, inner + n * 0.3));
                             return c;
                         },
                         false};
        canvas.fill(ball, fire);
        // Sparks flung out in the first frames.
        Random sparks(900 + f);
        for (int k = 0; f < 3 && k < 8; ++k) {
            const double a = sparks.range(0.0, 2.0 * pi);
            const double d = r * sparks.range(0.9, 1.15);
            const Vec2 s = centre + polar(a, d);
            canvas.fill(capsule(s, s + polar(a, 3.0), 1.0, 0.3), solid({1.0, 0.9, 0.5, 1.0}));
        }
        frames.push_back(canvas.resolve());
    }
    return frames;
}

}  // namespace assets
