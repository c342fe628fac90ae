/*
 * Draws the 64 by 64 power-up icons. powerUpIcon paints a shadow, a metal rim and a disc tinted by
 * the kind letter, then a symbol picked by the same letter. The symbol builders compose shapes
 * around one shared centre, and symbol() gives them a common white pillow fill and dark outline.
 * Some icons add a small bomb through paintBomb.
 */
#include <stdexcept>
#include <string>

#include "art.h"
#include "art_parts.h"
#include "det_math.h"

namespace assets {

namespace {

// Two pixels below the canvas middle; every symbol is laid out around it.
const Vec2 centre{32.0, 34.0};
const Colour symbolWhite = grey(0.98);

Paint symbolPaint() { return pillow(symbolWhite, 2.0, 0.75, 0.2); }

void symbol(Canvas& canvas, const Shape& s) { canvas.outlined(s, symbolPaint(), inkColour, 1.6); }

Shape arrowHead(Vec2 tip, double angle, double size) {
    // The back corners lie 0.8 pi either side of the heading, so the triangle's apex at tip points
    // along angle.
    return polygon({tip, tip + polar(angle + pi * 0.8, size), tip + polar(angle - pi * 0.8, size)});
}

// A thick arc that rises and falls, ending in an arrow head: a strong throw.
Shape throwArc() {
    const Vec2 pivot{33.0, 43.0};
    const double radius = 12.5;
    const double from = pi * 1.05, to = pi * 0.22;
    // Negating y makes larger angles rise on screen, and the 1.15 factor makes the arc taller than
    // it is wide.
    auto at = [&](double a) { return pivot + Vec2{dcos(a) * radius, -dsin(a) * radius * 1.15}; };
    std::vector<Shape> parts;
    const int steps = 12;
    // Twelve capsules join successive points as the angle falls from 1.05 pi to 0.22 pi, running
    // from the left, just below the pivot, to the upper right.
    for (int i = 0; i < steps; ++i)
        parts.push_back(capsule(at(from + (to - from) * i / steps), at(from + (to - from) * (i + 1) / steps), 2.6));
    // Along the arc at its end, as the angle falls.
    const Vec2 tangent{dsin(to), 1.15 * dcos(to)};
    const double heading = datan2(tangent.y, tangent.x);
    // The tip is set 6 pixels past the arc's end, so the head overhangs the last capsule.
    parts.push_back(arrowHead(at(to) + polar(heading, 6.0), heading, 8.5));
    return uniteAll(parts);
}

Shape starburst(int points, double inner, double outer) {
    std::vector<Vec2> pts;
    for (int i = 0; i < points * 2; ++i) {
        // Vertex i sits at angle pi * i / points from straight up (y grows downward), alternating
        // outer and inner radius; 8 points give 16 vertices pi/8 apart.
        const double a = pi * i / points - pi / 2.0;
        pts.push_back(centre + polar(a, i % 2 == 0 ? outer : inner));
    }
    return polygon(pts);
}

Shape lightning() {
    return polygon({{35.0, 17.0}, {23.0, 37.0}, {31.0, 37.0}, {27.0, 52.0}, {42.0, 29.0}, {34.0, 29.0}, {39.0, 17.0}});
}

Shape crosshair() {
    Shape s = ring(centre, 9.5, 13.0);
    for (int k = 0; k < 4; ++k) {
        const double a = k * pi / 2.0;
        s = unite(s, capsule(centre + polar(a, 8.0), centre + polar(a, 17.5), 1.7));
    }
    return s;
}

Shape expandArrows() {
    std::vector<Shape> parts;
    for (int k = 0; k < 4; ++k) {
        // Diagonal directions; each shaft ends at radius 13 and its head's tip sits at 18.5,
        // pointing outward.
        const double a = pi / 4.0 + k * pi / 2.0;
        parts.push_back(capsule(centre + polar(a, 5.0), centre + polar(a, 13.0), 2.4));
        parts.push_back(arrowHead(centre + polar(a, 18.5), a, 8.0));
    }
    return uniteAll(parts);
}

Shape plusSign(Vec2 c, double size, double width) {
    return unite(capsule(c - Vec2{size, 0.0}, c + Vec2{size, 0.0}, width), capsule(c - Vec2{0.0, size}, c + Vec2{0.0, size}, width));
}

Colour discColour(char kind) {
    switch (kind) {
    case 'H': return rgb(214, 34, 52);
    case 'G': return rgb(128, 52, 196);
    case 'B': return rgb(40, 96, 220);
    case 'T': return rgb(238, 124, 20);
    case 'E': return rgb(230, 190, 20);
    case 'D': return rgb(40, 170, 70);
    case 'Z': return rgb(20, 170, 190);
    }
    throw std::invalid_argument(std::string("no power-up of kind ") + kind);
}

}  // namespace

Image powerUpIcon(char kind) {
    Canvas canvas(64, 64);
    // A coloured disc in a bright metal rim.
    canvas.fill(circle(centre + Vec2{1.0, 2.0}, 25.0), solid({0.04, 0.04, 0.08, 0.3}));
    canvas.outlined(circle(centre, 23.6), sphere(grey(0.85), centre, 26.0, 0.5, 0.5), inkColour, 1.0);
    // An unknown kind throws std::invalid_argument here, before the symbol switch is reached.
    canvas.outlined(circle(centre, 19.5), sphere(discColour(kind), centre, 24.0, 0.55, 0.35), scaled(discColour(kind), 0.45), 0.8);
    switch (kind) {
    case 'H': symbol(canvas, heartShape(centre + Vec2{0.0, -1.0}, 11.0)); break;
    case 'G':
        symbol(canvas, crosshair());
        paintBomb(canvas, {centre + Vec2{0.0, 1.0}, 6.0, 0.0, 0.0, false, false});
        break;
    case 'B': {
        paintBomb(canvas, {centre + Vec2{-3.0, 3.0}, 11.0, 0.7, -0.6, false, true});
        symbol(canvas, plusSign(centre + Vec2{9.0, -8.0}, 4.5, 1.8));
        break;
    }
    case 'T': symbol(canvas, throwArc()); break;
    case 'E': canvas.outlined(starburst(8, 7.0, 16.0), pillow(rgb(255, 250, 220), 2.0, 0.8, 0.2), inkColour, 1.6);
        canvas.fill(starburst(8, 3.5, 8.0), solid(rgb(255, 120, 30)));
        break;
    case 'D': symbol(canvas, lightning()); break;
    case 'Z':
        symbol(canvas, expandArrows());
        paintBomb(canvas, {centre, 5.0, 0.0, 0.0, false, false});
        break;
    default: break;
    }
    return canvas.resolve();
}

}  // namespace assets
