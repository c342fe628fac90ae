/*
 * Draws the heads-up display images, each on its own small canvas, and returns them in index
 * order. Digits 0 to 9 come first, then the homing symbol, the power bar frame and fill, the heart
 * and the bomb symbol. Placeholders hold indices 10 and 14. The fill is sized to the hole cut in
 * the frame, so the two line up when drawn together.
 */
#include "art.h"
#include "art_parts.h"

namespace assets {

namespace {

const Colour digitFace = rgb(255, 244, 200);

// Seven-segment digits with rounded, slightly slanted strokes.
Image digit(int value) {
    // Segments a to g as on a calculator: top, upper right, lower right, bottom, lower left,
    // upper left, middle.
    static const char* lit[10] = {"abcdef", "bc", "abged", "abgcd", "fgbc", "afgcd", "afgedc", "abc", "abcdefg", "abcdfg"};
    const double left = 10.5, right = 21.5, top = 5.5, mid = 16.0, bottom = 26.5;
    // Shifts x by (16 − y)·0.15, so the top leans right and the bottom left. At y = 5.5 the shift
    // is +1.575, the middle row y = 16 stays put, and at y = 26.5 it is −1.575.
    auto slant = [](Vec2 p) { return Vec2{p.x + (16.0 - p.y) * 0.15, p.y}; };
    auto stroke = [&](Vec2 a, Vec2 b) { return capsule(slant(a), slant(b), 2.3); };
    std::vector<Shape> strokes;
    for (const char* s = lit[value]; *s; ++s) {
        switch (*s) {
        case 'a': strokes.push_back(stroke({left, top}, {right, top})); break;
        case 'b': strokes.push_back(stroke({right, top}, {right, mid})); break;
        case 'c': strokes.push_back(stroke({right, mid}, {right, bottom})); break;
        case 'd': strokes.push_back(stroke({left, bottom}, {right, bottom})); break;
        case 'e': strokes.push_back(stroke({left, mid}, {left, bottom})); break;
        case 'f': strokes.push_back(stroke({left, top}, {left, mid})); break;
        case 'g': strokes.push_back(stroke({left, mid}, {right, mid})); break;
        }
    }
    Canvas canvas(32, 32);
    // The strokes are united first, so one outline runs round the whole digit rather than across
    // the joins between strokes.
    canvas.outlined(uniteAll(strokes), verticalGradient(grey(1.0), digitFace, 5.0, 27.0), inkColour, 1.5);
    return canvas.resolve();
}

// Never drawn by the game, but the set is read up to its first missing number.
Image unusedPlaceholder() {
    Canvas canvas(32, 32);
    canvas.fill(circle({16.0, 16.0}, 2.0), solid(grey(0.8, 0.5)));
    return canvas.resolve();
}

Image homingSymbol() {
    Canvas canvas(32, 32);
    for (double x : {12.5, 19.5}) {
        canvas.outlined(capsule({x, 20.0}, {x, 26.0}, 1.4), solid(grey(0.8)), inkColour, 1.0);
        canvas.outlined(ellipse({x - 1.5, 27.0}, 3.2, 2.0), pillow(rgb(214, 70, 40), 1.5), inkColour, 1.0);
    }
    paintBomb(canvas, {{16.0, 15.0}, 8.5, 0.8, -0.6, false, true});
    return canvas.resolve();
}

Image powerBarFrame() {
    Canvas canvas(128, 32);
    const Shape outer = roundedBox({64.0, 16.0}, {62.0, 11.0}, 6.0);
    canvas.fill(outer, solid({0.05, 0.05, 0.1, 0.45}));
    // The ring is the outer box minus a 59 by 8 inner box. That is the same box powerBarFill
    // fills, so the fill shows through the hole.
    canvas.outlined(subtract(outer, roundedBox({64.0, 16.0}, {59.0, 8.0}, 4.0)), pillow(grey(0.85), 1.5, 0.6, 0.4), inkColour, 1.0);
    // Tick marks at x = 34, 64 and 94 split the bar into four.
    for (int k = 1; k < 4; ++k) canvas.fill(capsule({4.0 + 30.0 * k, 8.5}, {4.0 + 30.0 * k, 11.0}, 0.6), solid(grey(0.7)));
    return canvas.resolve();
}

Image powerBarFill() {
    // Shown cut from the left as the throw charges: green, then yellow, then red.
    Canvas canvas(128, 32);
    const Paint ramp{[](Vec2 p, double, Vec2) {
                         // The fill box spans x = 5 to 123, so t runs from 0 to 1 across it; x =
                         // 64 gives t = 0.5, pure yellow.
                         const double t = (p.x - 5.0) / 118.0;
                         Colour c = t < 0.5 ? mix(rgb(70, 220, 70), rgb(250, 220, 40), t * 2.0)
                                            : mix(rgb(250, 220, 40), rgb(240, 50, 30), (t - 0.5) * 2.0);
                         if (p.y < 13.0) c = mix(c, grey(1.0), 0.35);  // gloss on the upper half
                         return c;
                     },
                     false};
    canvas.fill(roundedBox({64.0, 16.0}, {59.0, 8.0}, 4.0), ramp);
    return canvas.resolve();
}

Image heart() {
    Canvas canvas(32, 32);
    canvas.outlined(heartShape({16.0, 16.5}, 11.0), pillow(rgb(230, 40, 60), 4.0, 0.55, 0.6), inkColour, 1.5);
    return canvas.resolve();
}

Image bombSymbol() {
    Canvas canvas(32, 32);
    paintBomb(canvas, {{15.0, 18.5}, 10.0, 0.8, -0.6, false, true});
    return canvas.resolve();
}

}  // namespace

std::vector<Image> hudImages() {
    std::vector<Image> images;
    // Position in this vector is the image's index, so inserting an entry shifts every later
    // index.
    for (int d = 0; d <= 9; ++d) images.push_back(digit(d));
    images.push_back(unusedPlaceholder());  // 10
    images.push_back(homingSymbol());       // 11
    images.push_back(powerBarFrame());      // 12
    images.push_back(powerBarFill());       // 13
    images.push_back(unusedPlaceholder());  // 14
    images.push_back(heart());              // 15
    images.push_back(bombSymbol());         // 16
    return images;
}

}  // namespace assets
