// Shapes as signed distance functions in pixel units (negative inside), with a bounding box.
#pragma once

#include <functional>
#include <vector>

namespace assets {

struct Vec2 {
    double x = 0.0, y = 0.0;
};
inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(Vec2 a, double s) { return {a.x * s, a.y * s}; }
double length(Vec2 v);
double dot(Vec2 a, Vec2 b);
// Unit vector at the angle (radians, 0 = +x, counter-clockwise on screen is negative y).
Vec2 polar(double angle, double radius);

struct Box {
    double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
};

struct Shape {
    std::function<double(Vec2)> distance;
    Box bounds;
};

Shape circle(Vec2 centre, double radius);
Shape ellipse(Vec2 centre, double rx, double ry);
// A segment from a to b with radius ra at a and rb at b.
Shape capsule(Vec2 a, Vec2 b, double ra, double rb);
inline Shape capsule(Vec2 a, Vec2 b, double r) { return capsule(a, b, r, r); }
Shape roundedBox(Vec2 centre, Vec2 halfSize, double cornerRadius);
// A convex or concave polygon, points in order.
Shape polygon(std::vector<Vec2> points);
// A ring between two radii.
Shape ring(Vec2 centre, double innerRadius, double outerRadius);

Shape unite(const Shape& a, const Shape& b);
// The union of one or more shapes.
Shape uniteAll(const std::vector<Shape>& shapes);
Shape intersect(const Shape& a, const Shape& b);
Shape subtract(const Shape& a, const Shape& b);
// Grows (positive) or shrinks (negative) a shape by a distance.
Shape offset(const Shape& s, double amount);

}  // namespace assets
