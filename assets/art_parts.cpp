/*
 * Shared drawing helpers: mirroring a list of frames, building a heart from two circles over a
 * triangle, and painting a bomb from a BombLook onto a canvas the caller owns. paintBomb first
 * builds the cap and a fuse of up to twelve capsule segments. It then draws the glow, fuse, ball,
 * cap and spark in that order, so each later part covers the earlier ones.
 */
#include "art_parts.h"

#include "det_math.h"

namespace assets {

std::vector<Image> mirroredFrames(const std::vector<Image>& frames) {
    std::vector<Image> out;
    out.reserve(frames.size());
    for (const Image& f : frames) out.push_back(f.mirrored());
    return out;
}

Shape heartShape(Vec2 c, double s) {
    const Shape lobes = unite(circle({c.x - 0.48 * s, c.y - 0.3 * s}, 0.55 * s), circle({c.x + 0.48 * s, c.y - 0.3 * s}, 0.55 * s));
    const Shape point = polygon({{c.x - 1.0 * s, c.y - 0.12 * s}, {c.x + 1.0 * s, c.y - 0.12 * s}, {c.x, c.y + 1.0 * s}});
    return unite(lobes, point);
}

void paintBomb(Canvas& canvas, const BombLook& look) {
    const Vec2 c = look.centre;
    const double r = look.radius;
    const Colour body = look.glowing ? Colour{0.62, 0.12, 0.08, 1.0} : Colour{0.2, 0.21, 0.27, 1.0};
    const double lineWidth = r * 0.06 + 0.5;

    // The cap sits on the ball, leaning the way the bomb faces.
    const Vec2 up{dsin(look.capLean), -dcos(look.capLean)};
    const Vec2 capBase = c + up * (r * 0.9);
    const Vec2 capTop = c + up * (r * 1.12);
    const Shape cap = capsule(capBase, capTop, r * 0.2);

    // The fuse: a rope that leaves the cap the way it leans and curls back up, as long as what
    // is left of it.
    const int segments = 12;
    // Rounds to the nearest segment: fuseLeft 0.75 gives 9.5, truncated to 9, and fuseLeft 0 gives
    // none, which also skips the fuse outline and the spark below.
    const int shown = static_cast<int>(segments * look.fuseLeft + 0.5);
    const double side = look.capLean < 0 ? -1.0 : 1.0;
    Vec2 tip = capTop;
    Shape fuse = circle(capTop, r * 0.05);
    for (int i = 0; i < shown; ++i) {
        const double t = static_cast<double>(i + 1) / segments;
        // The first segment starts half a radian beyond the lean, and each later one turns 2.2/12
        // radians back the other way, so the rope swings out and then curls back up.
        const double bend = look.capLean + side * 0.5 - side * 2.2 * t;
        const Vec2 next = tip + Vec2{dsin(bend), -dcos(bend)} * (r * 0.12);
        fuse = unite(fuse, capsule(tip, next, r * 0.055));
        tip = next;
    }

    if (look.glowing) canvas.fill(circle(c, r * 1.25), solid({1.0, 0.3, 0.1, 0.3}));
    if (shown > 0) canvas.outlined(fuse, solid({0.78, 0.66, 0.45, 1.0}), inkColour, lineWidth * 0.8);
    canvas.outlined(circle(c, r), sphere(body, c, r, 0.4, 0.75), inkColour, lineWidth);
    canvas.outlined(cap, pillow({0.62, 0.62, 0.66, 1.0}, r * 0.15, 0.45, 0.4), inkColour, lineWidth * 0.8);
    if (look.spark && shown > 0) {
        canvas.fill(circle(tip, r * 0.32), solid({1.0, 0.55, 0.1, 0.35}));
        canvas.fill(circle(tip, r * 0.18), solid({1.0, 0.85, 0.3, 0.9}));
        for (int k = 0; k < 6; ++k) {
            // Adding fuseLeft * 7 rotates the six rays from one frame to the next, so the spark
            // seems to flicker as the fuse burns.
            const double a = k * pi / 3.0 + look.fuseLeft * 7.0;
            canvas.fill(capsule(tip, tip + polar(a, r * 0.3), r * 0.03, 0.0), solid({1.0, 0.95, 0.6, 1.0}));
        }
        canvas.fill(circle(tip, r * 0.08), solid({1.0, 1.0, 0.9, 1.0}));
    }
}

}  // namespace assets
