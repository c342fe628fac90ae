// A drawable with a rectangle on the map, a sprite animation, a direction, a base height and a
// vertical extent. The match updates every entity each fixed step and tests each pair once for a
// collision.
#pragma once

#include "drawable.h"
#include "framework/animation.h"
#include "rect.h"

class Entity : public Drawable {
public:
    // Copies the rectangle and the direction; the subclass sets height (and z where its getZ
    // answers it) before the entity takes part in a collision test.
    Entity(const Rect& rect, int direction);

    Rect* getPosition() override;
    // Rectangles overlap with closed edges, then the vertical extents overlap strictly.
    virtual bool collidesWith(Entity* other);
    virtual void onCollision(Entity* other);
    // One fixed step; true when the entity is to be removed and deleted.
    virtual bool update(float dt) = 0;
    virtual int getDirection();
    // Turns the direction around: UpLeft and DownRight swap, UpRight and DownLeft swap.
    virtual void reverseDirection();
    virtual float getHeight();

protected:
    Rect rect;
    Animation animation;
    int direction;
    float z = 0.0f;
    float height = 0.0f;
};
