#include "art.h"
#include "art_parts.h"
#include "det_math.h"

namespace assets {

namespace {

const Colour shoe = rgb(214, 70, 40);
const Colour leg = grey(0.78);

// The feet stand around column 38, under the middle of the bomb as the game draws the two; so a
// right-facing frame is drawn mirrored about that column, not mirrored as a whole image.
constexpr double middle = 38.0;

// facing: -1 walks to the left, +1 to the right.
Image feetFrame(int frame, bool fromBehind, double facing) {
    Canvas canvas(64, 128);
    const double phase = 2.0 * pi * frame / walkFrames;
    const double swing = dsin(phase);
    const double c = dcos(phase);
    const Vec2 stride = fromBehind ? Vec2{5.0 * facing, -2.0} : Vec2{5.0 * facing, 2.0};
    struct Foot {
        Vec2 hip, foot;
        bool near;
    };
    // The shoes reach forward past the legs; together they centre on the middle column.
    const double toe = (fromBehind ? 2.5 : 4.5) * facing;
    auto at = [facing, toe](double dx, double y) { return Vec2{middle - toe + facing * dx, y}; };
    const Foot far{at(6.0, 53.0), at(6.5, 70.5) - stride * swing - Vec2{0.0, 5.0 * std::max(0.0, -c)}, false};
    const Foot near{at(-6.0, 53.0), at(-7.0, 71.5) + stride * swing - Vec2{0.0, 5.0 * std::max(0.0, c)}, true};
    for (const Foot& f : {far, near}) {
        const Colour shade = f.near ? Colour{1.0, 1.0, 1.0, 1.0} : Colour{0.8, 0.8, 0.8, 1.0};
        const Colour legColour{leg.r * shade.r, leg.g * shade.g, leg.b * shade.b, 1.0};
        const Colour shoeColour{shoe.r * shade.r, shoe.g * shade.g, shoe.b * shade.b, 1.0};
        canvas.outlined(capsule(f.hip, f.foot - Vec2{0.0, 3.0}, 3.4, 3.0), pillow(legColour, 2.5, 0.55, 0.2), inkColour, 1.8);
        canvas.outlined(ellipse(f.foot - Vec2{0.0, 3.5}, 4.2, 2.2), pillow(grey(0.97), 2.0, 0.7, 0.2), inkColour, 1.5);
        canvas.outlined(ellipse(f.foot + Vec2{toe, 0.5}, 9.0, 5.2), pillow(shoeColour, 4.0, 0.5, 0.45), inkColour, 1.8);
        if (!fromBehind) canvas.fill(ellipse(f.foot + Vec2{toe + 4.5 * facing, -0.5}, 2.8, 2.4), pillow(grey(0.95), 1.5, 0.7, 0.3));
    }
    return canvas.resolve();
}

}  // namespace

std::vector<Image> bombFeetFrames(int direction) {
    const bool fromBehind = direction == 0 || direction == 1;
    const double facing = direction == 1 || direction == 2 ? 1.0 : -1.0;
    std::vector<Image> frames;
    for (int i = 0; i < walkFrames; ++i) frames.push_back(feetFrame(i, fromBehind, facing));
    return frames;
}

}  // namespace assets
