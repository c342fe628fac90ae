// Everything that the map renderer draws: it asks for the object's rectangle on the map and its
// base height, then draws it at a screen point.
#pragma once

#include "rect.h"

class Drawable {
public:
    virtual ~Drawable() = default;
    // Draws the object with the screen point (pixels) as its anchor.
    virtual void draw(const float point[2]) = 0;
    // The object's rectangle on the map.
    virtual Rect* getPosition() = 0;
    // The height of the object's base; -1 stands it on the highest tile under its rectangle.
    virtual float getZ() { return -1.0f; }
    // True when draw takes render-target coordinates, so that the renderer adds the view's origin.
    virtual bool needsViewportOffset() { return false; }
};
