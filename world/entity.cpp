/*
 * Gives every entity its rectangle, its direction and a collision test that subclasses share:
 * collidesWith compares the map rectangles first, then the vertical spans built from getZ and
 * getHeight, which subclasses may override.
 */
#include "entity.h"

#include "direction.h"

Entity::Entity(const Rect& rect, int direction) : rect(rect), direction(direction) {}

Rect* Entity::getPosition() {
    return &rect;
}

bool Entity::collidesWith(Entity* other) {
    const Rect& a = rect;
    const Rect* b = other->getPosition();
    // Written as "not apart" so that any NaN coordinate answers false.
    bool overlapX = a.x + a.w >= b->x && b->x + b->w >= a.x;
    bool overlapY = a.y + a.h >= b->y && b->y + b->h >= a.y;
    if (!(overlapX && overlapY)) {
        return false;
    }
    float zA = getZ();
    float zB = other->getZ();
    // Example: this entity at z 1.5 and the other at z 0 with height 2 touch, since 1.5 < 2; at z
    // 2 they do not, as the top edge is open.
    if (zA > zB) {
        return zA < zB + other->getHeight();
    }
    return zB < zA + getHeight();
}

void Entity::onCollision(Entity*) {}

int Entity::getDirection() {
    return direction;
}

void Entity::reverseDirection() {
    switch (direction) {
        case UpLeft:
            direction = DownRight;
            break;
        case DownRight:
            direction = UpLeft;
            break;
        case UpRight:
            direction = DownLeft;
            break;
        case DownLeft:
            direction = UpRight;
            break;
        default:
            break;
    }
}

float Entity::getHeight() {
    return height;
}
