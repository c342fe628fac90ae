// A rectangle on the map in tile units, (x, y) its corner with the smallest coordinates; the
// position and size of every entity.
#pragma once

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
