/*
 * Draws the walking figure's body suit, one image per walk frame, from the joint positions
 * figurePose gives for that frame. Each frame paints back to front: far leg, far arm, near leg,
 * the torso with its belt and either a back pack or a zip, the hood with its pompom, and last the
 * near arm over the torso. Frames are drawn facing left. bodySuitFrames uses the back view for
 * directions 0 and 1, and mirrors the whole set for directions 1 and 2.
 */
#include "art.h"
#include "art_parts.h"
#include "figure_pose.h"

namespace assets {

namespace {

// Light greys, so that the game's tint gives the suit its player colour.
const Colour suit = grey(0.92);
const Colour suitShadow = grey(0.72);
const Colour trim = grey(0.5);

// Every suit part shares these pillow settings; callers vary only the colour and thickness.
Paint suitPaint(const Colour& c, double thickness) { return pillow(c, thickness, 0.55, 0.3); }

void paintLeg(Canvas& canvas, Vec2 hip, Vec2 foot, bool near, bool fromBehind) {
    const Colour cloth = near ? suit : suitShadow;
    // The capsule stops two pixels above the foot centre, so the shoe ellipse drawn next covers
    // its end. Far limbs use suitShadow and trim scaled by 0.8 so they read as behind.
    canvas.outlined(capsule(hip, foot + Vec2{0.0, -2.0}, 3.6, 3.1), suitPaint(cloth, 3.0), inkColour);
    // A negative offset pushes the toe left, the way the figure faces; from behind less of it
    // shows.
    const double toe = fromBehind ? -1.2 : -2.2;
    canvas.outlined(ellipse(foot + Vec2{toe, 0.0}, 4.8, 2.9), suitPaint(near ? trim : scaled(trim, 0.8), 2.5), inkColour);
}

void paintArm(Canvas& canvas, Vec2 shoulder, Vec2 hand, bool near) {
    const Colour cloth = near ? suit : suitShadow;
    canvas.outlined(capsule(shoulder, hand, 3.4, 2.8), suitPaint(cloth, 3.0), inkColour);
    canvas.outlined(circle(hand, 3.1), suitPaint(near ? trim : scaled(trim, 0.8), 2.5), inkColour);
}

Image bodyFrame(int frame, bool fromBehind) {
    Canvas canvas(64, 128);
    const FigurePose p = figurePose(frame, fromBehind);
    const double b = p.bob;

    paintLeg(canvas, p.hipFar, p.footFar, false, fromBehind);
    paintArm(canvas, p.shoulderFar, p.handFar, false);
    paintLeg(canvas, p.hipNear, p.footNear, true, fromBehind);

    // Torso, a rounded barrel, with a belt.
    const Shape torso = roundedBox({32.0, 69.0 + b}, {10.0, 11.5}, 7.0);
    canvas.outlined(torso, suitPaint(suit, 6.0), inkColour);
    // Cutting the belt band with the torso keeps it from sticking out past the barrel's rounded
    // sides.
    const Shape belt = intersect(torso, roundedBox({32.0, 77.0 + b}, {12.0, 1.8}, 0.5));
    canvas.fill(belt, solid(trim));
    if (fromBehind) {
        // A small pack on the back tells the back from the front.
        canvas.outlined(roundedBox({32.0, 67.0 + b}, {6.5, 7.0}, 2.5), suitPaint(grey(0.62), 3.0), inkColour, 1.0);
        canvas.fill(roundedBox({32.0, 63.0 + b}, {4.5, 1.0}, 0.5), solid(grey(0.45)));
    } else {
        canvas.fill(roundedBox({30.0, 77.0 + b}, {2.2, 1.6}, 0.6), solid(grey(0.95)));
        // A zip down the front.
        canvas.fill(capsule({29.5, 59.0 + b}, {29.5, 74.0 + b}, 0.5), solid(grey(0.6)));
    }

    // The hood, with a pompom on a short stalk.
    const Vec2 h = p.head;
    canvas.outlined(capsule(h + Vec2{3.0, -11.0}, h + Vec2{5.5, -16.0}, 0.9), solid(grey(0.6)), inkColour, 0.9);
    canvas.outlined(circle(h + Vec2{5.8, -17.0}, 3.2), suitPaint(suit, 2.5), inkColour);
    canvas.outlined(circle(h, p.headRadius), suitPaint(suit, 7.0), inkColour);

    paintArm(canvas, p.shoulderNear, p.handNear, true);
    return canvas.resolve();
}

std::vector<Image> leftFacingFrames(bool fromBehind) {
    std::vector<Image> frames;
    for (int i = 0; i < walkFrames; ++i) frames.push_back(bodyFrame(i, fromBehind));
    return frames;
}

}  // namespace

std::vector<Image> bodySuitFrames(int direction) {
    const bool fromBehind = direction == 0 || direction == 1;
    std::vector<Image> frames = leftFacingFrames(fromBehind);
    return direction == 1 || direction == 2 ? mirroredFrames(frames) : frames;
}

}  // namespace assets
