// A rectangle on the map in tile units, (x, y) its corner with the smallest coordinates; the
// position and size of every entity.
#pragma once

#include <algorithm>

// A point on the map in tile units.
struct Point {
    float x;
    float y;
};

struct Rect {
    float x;
    float y;
    float w;
    float h;

    Point getCenter() const { return {x + w * 0.5f, y + h * 0.5f}; }
    // Moves the rectangle so that its centre lies on the point; the size stays.
    void setCenter(Point point) {
        x = point.x - w * 0.5f;
        y = point.y - h * 0.5f;
    }
};

// The area that two rectangles share: 0 for rectangles that lie apart or only touch.
inline float overlapArea(const Rect& a, const Rect& b) {
    const float width = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    const float height = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return width > 0.0f && height > 0.0f ? width * height : 0.0f;
}
