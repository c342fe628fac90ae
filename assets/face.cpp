#include "art.h"
#include "art_parts.h"
#include "figure_pose.h"

namespace assets {

namespace {

// Light colours, so that the game's green tint of an infected face shows.
const Colour skin = rgb(255, 226, 200);
const Colour eye = rgb(40, 36, 52);
const Colour cheek = rgb(255, 150, 150, 0.55);

Image frontFace(int frame) {
    Canvas canvas(64, 128);
    const FigurePose p = figurePose(frame, false);
    const Vec2 c = p.head + Vec2{-3.0, 2.0};
    canvas.outlined(ellipse(c, 8.2, 7.4), pillow(skin, 3.0, 0.75, 0.15), inkColour, 1.1);
    for (double side : {-1.0, 1.0}) {
        const Vec2 e = c + Vec2{side * 3.3 - 0.6, -1.4};
        const double size = side < 0 ? 0.9 : 1.0;  // the far eye is a little smaller
        canvas.fill(ellipse(e, 1.6 * size, 2.6 * size), solid(eye));
        canvas.fill(circle(e + Vec2{0.5, -1.0}, 0.7 * size), solid(grey(1.0)));
        canvas.fill(circle(c + Vec2{side * 5.0 - 0.6, 2.4}, 1.5), solid(cheek));
    }
    const Shape smile = intersect(ring(c + Vec2{-0.6, 1.6}, 1.8, 2.7), roundedBox(c + Vec2{-0.6, 4.5}, {3.0, 1.8}, 0.2));
    canvas.fill(smile, solid(eye));
    return canvas.resolve();
}

Image backFace(int frame) {
    // From behind only the nape shows between the hood and the collar.
    Canvas canvas(64, 128);
    const FigurePose p = figurePose(frame, true);
    canvas.outlined(ellipse(p.head + Vec2{0.0, 11.5}, 5.5, 2.4), pillow(skin, 2.0, 0.7, 0.1), inkColour, 1.0);
    return canvas.resolve();
}

}  // namespace

std::vector<Image> faceFrames(int direction) {
    const bool fromBehind = direction == 0 || direction == 1;
    std::vector<Image> frames;
    for (int i = 0; i < walkFrames; ++i) frames.push_back(fromBehind ? backFace(i) : frontFace(i));
    return direction == 1 || direction == 2 ? mirroredFrames(frames) : frames;
}

}  // namespace assets
