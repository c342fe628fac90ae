/*
 * Builds shapes as closures returning a signed distance, each paired with a box that encloses it.
 * Primitives compute their distances directly. The combinators capture copies of their operands'
 * distance functions, so a composed shape outlives its parts. They join those functions with min
 * and max and combine the boxes to match.
 */
#include "shape.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "det_math.h"

namespace assets {

double length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
double dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
Vec2 polar(double angle, double radius) { return {dcos(angle) * radius, dsin(angle) * radius}; }

namespace {

Box boxAround(Vec2 c, double rx, double ry) { return {c.x - rx, c.y - ry, c.x + rx, c.y + ry}; }
Box unionBox(Box a, Box b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}
Box intersectBox(Box a, Box b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}
Box grow(Box b, double d) { return {b.x0 - d, b.y0 - d, b.x1 + d, b.y1 + d}; }

}  // namespace

Shape circle(Vec2 c, double r) {
    return {[c, r](Vec2 p) { return length(p - c) - r; }, boxAround(c, r, r)};
}

Shape ellipse(Vec2 c, double rx, double ry) {
    // Scaled distance: exact on the axes, close enough elsewhere for shapes this round.
    const double k = std::min(rx, ry);
    return {[c, rx, ry, k](Vec2 p) {
                const Vec2 q{(p.x - c.x) / rx, (p.y - c.y) / ry};
                return (length(q) - 1.0) * k;
            },
            boxAround(c, rx, ry)};
}

Shape capsule(Vec2 a, Vec2 b, double ra, double rb) {
    const Vec2 ab = b - a;
    // The floor avoids a division by zero when a equals b; the capsule is then a circle of radius
    // ra.
    const double len2 = std::max(dot(ab, ab), 1e-12);
    Box box = unionBox(boxAround(a, ra, ra), boxAround(b, rb, rb));
    return {[a, ab, len2, ra, rb](Vec2 p) {
                // t is p's clamped projection onto the segment and also blends the radius: a
                // (0,0), b (10,0), ra 2, rb 4 and p (5,5) give t 0.5, closest (5,0) and distance 5
                // - 3 = 2.
                const double t = std::clamp(dot(p - a, ab) / len2, 0.0, 1.0);
                const Vec2 closest = a + ab * t;
                return length(p - closest) - (ra + (rb - ra) * t);
            },
            box};
}

Shape roundedBox(Vec2 c, Vec2 half, double r) {
    return {[c, half, r](Vec2 p) {
                // The box is shrunk by r and the result widened by r, so corners round with radius
                // r while the outer half size is kept.
                const double qx = std::abs(p.x - c.x) - half.x + r;
                const double qy = std::abs(p.y - c.y) - half.y + r;
                const double outside = length({std::max(qx, 0.0), std::max(qy, 0.0)});
                return outside + std::min(std::max(qx, qy), 0.0) - r;
            },
            boxAround(c, half.x, half.y)};
}

Shape polygon(std::vector<Vec2> pts) {
    Box box{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
    for (Vec2 p : pts) box = unionBox(box, {p.x, p.y, p.x, p.y});
    return {[pts = std::move(pts)](Vec2 p) {
                double best = 1e30;
                bool inside = false;
                const std::size_t n = pts.size();
                // j starts at the last point, so the closing edge back to the first point is
                // included.
                for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
                    const Vec2 a = pts[j];
                    const Vec2 b = pts[i];
                    const Vec2 e = b - a;
                    const double t = std::clamp(dot(p - a, e) / std::max(dot(e, e), 1e-12), 0.0, 1.0);
                    best = std::min(best, length(p - (a + e * t)));
                    // Even-odd crossing test for the sign; its first condition holds only when a.y
                    // and b.y differ, so e.y is nonzero in the division.
                    if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * e.x / e.y) inside = !inside;
                }
                return inside ? -best : best;
            },
            box};
}

Shape ring(Vec2 c, double inner, double outer) {
    const double mid = (inner + outer) * 0.5;
    const double half = (outer - inner) * 0.5;
    // With radii 9.5 and 13, mid is 11.25 and half is 1.75, so a point 11.25 out gives -1.75.
    return {[c, mid, half](Vec2 p) { return std::abs(length(p - c) - mid) - half; }, boxAround(c, outer, outer)};
}

Shape unite(const Shape& a, const Shape& b) {
    return {[da = a.distance, db = b.distance](Vec2 p) { return std::min(da(p), db(p)); },
            unionBox(a.bounds, b.bounds)};
}

Shape uniteAll(const std::vector<Shape>& shapes) {
    Shape all = shapes.front();
    for (std::size_t i = 1; i < shapes.size(); ++i) all = unite(all, shapes[i]);
    return all;
}

Shape intersect(const Shape& a, const Shape& b) {
    return {[da = a.distance, db = b.distance](Vec2 p) { return std::max(da(p), db(p)); },
            intersectBox(a.bounds, b.bounds)};
}

Shape subtract(const Shape& a, const Shape& b) {
    return {[da = a.distance, db = b.distance](Vec2 p) { return std::max(da(p), -db(p)); }, a.bounds};
}

Shape offset(const Shape& s, double amount) {
    // A negative amount keeps the old box, which still encloses the shrunken shape.
    return {[d = s.distance, amount](Vec2 p) { return d(p) - amount; }, grow(s.bounds, std::max(amount, 0.0))};
}

}  // namespace assets
