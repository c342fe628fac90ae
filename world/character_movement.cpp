// A figure's walking over the tiles: steps, climbing, the map's edges, the replay of reported
// movement, and shrinking and growing back.
#include <cmath>

#include "character.h"
#include "map.h"
#include "match/game.h"
#include "virus.h"

namespace {

// The rectangle moved by a distance in a direction; another direction moves nothing.
Rect movedBy(Rect rect, int direction, float distance) {
    switch (direction) {
        case UpLeft:
            rect.x -= distance;
            break;
        case UpRight:
            rect.y -= distance;
            break;
        case DownRight:
            rect.x += distance;
            break;
        case DownLeft:
            rect.y += distance;
            break;
        default:
            break;
    }
    return rect;
}

// How many levels a figure at height z would climb to stand on the rectangle.
int riseTo(Map& map, const Rect& rect, float z) {
    return static_cast<int>(static_cast<float>(map.maxHeightUnder(rect)) - z);
}

}  // namespace

Character::StepOutcome Character::stepOnto(const Rect& tentative, float fromZ, bool climbs) {
    Map& map = *game->getMap();
    if (map.isRectOutside(tentative)) return StepOutcome::OffTheMap;
    const int rise = riseTo(map, tentative, fromZ);
    if (rise > 1 || (!climbs && rise > 0)) return StepOutcome::TooHigh;
    return StepOutcome::Taken;
}

Gait Character::getGait() {
    // A shrunk figure cannot climb at all.
    return {rect.w, !Virus::isOfKind(virus, Shrink)};
}

void Character::move(int newDirection, float dt, bool addMoveTime) {
    if (addMoveTime) {
        moveTime += dt;
    }
    direction = newDirection;
    // Where the step starts, and where a refused step leaves the figure standing: a collision
    // takes the figure back there, and tells from there whether it overlapped another figure.
    previousRect = rect;
    Rect tentative = movedBy(rect, newDirection, dt * stats.speed);
    switch (stepOnto(tentative, z, getGait().climbs)) {
        case StepOutcome::OffTheMap:
            break;
        case StepOutcome::TooHigh:
            stopAnimations();
            break;
        case StepOutcome::Taken:
            rect = tentative;
            z = static_cast<float>(game->getMap()->maxHeightUnder(rect));
            animation.play();
            face.play();
            break;
    }
    setFrames(newDirection);
}

void Character::stand(float dt, bool addMoveTime) {
    previousRect.x = rect.x;
    previousRect.y = rect.y;
    if (addMoveTime) {
        moveTime += dt;
    }
}

void Character::rewindMove(float dt) {
    moveTime -= dt;
    // Taking back a step is replaying it the other way round. The replay of a reported movement
    // never takes the figure off the map: a delay from another machine could otherwise leave it
    // where no step can bring it back.
    Rect rewound = movedBy(rect, direction, -dt * stats.speed);
    if (!game->getMap()->isRectOutside(rewound)) {
        rect = rewound;
    }
}

void Character::rewindTime(float dt) {
    moveTime -= dt;
}

Rect Character::rectBeforeStep() const {
    return {previousRect.x, previousRect.y, rect.w, rect.h};
}

void Character::restorePosition() {
    rect.x = previousRect.x;
    rect.y = previousRect.y;
}

void Character::setPosition(float x, float y) {
    Map& map = *game->getMap();
    const Rect placed{x, y, rect.w, rect.h};
    if (map.isRectOutside(placed)) {
        return;
    }
    setPosition(x, y, static_cast<float>(map.maxHeightUnder(placed)));
}

void Character::setPosition(float x, float y, float height) {
    Rect placed = rect;
    placed.x = x;
    placed.y = y;
    // A position from another machine that lies off the map (or is no number) is refused.
    if (game->getMap()->isRectOutside(placed)) {
        return;
    }
    // A placing is no step: the figure stands where it was placed, and a collision that follows
    // takes it back to this place, not to where it stood before.
    rect = placed;
    previousRect = placed;
    z = height;
    setFrames(direction);
}

void Character::setDirection(int newDirection) {
    direction = newDirection;
}

void Character::stopAnimations() {
    animation.stop();
    face.stop();
}

void Character::setShrunk(bool shrink) {
    if (shrink) {
        animation.setScale(0.5f);
        face.setScale(0.5f);
        animation.setOffset(16, 49);
        face.setOffset(16, 49);
        rect.w = 0.2f;
        rect.h = 0.2f;
        return;
    }
    rect.w = side;
    rect.h = side;
    bool refused = false;
    for (const auto& entity : game->getEntities()) {
        auto* other = dynamic_cast<Character*>(entity.get());
        if (other != nullptr && other != this && other->collidesWith(this)) {
            refused = true;
        }
    }
    Map& map = *game->getMap();
    if (riseTo(map, rect, z) > 1 || map.isRectOutside(rect)) {
        refused = true;
    }
    if (refused) {
        regrowBlocked = true;
        rect.w = 0.2f;
        rect.h = 0.2f;
        return;
    }
    regrowBlocked = false;
    animation.setScale(1.0f);
    face.setScale(1.0f);
    animation.setOffset(32, 96);
    face.setOffset(32, 96);
}
