// A figure's walking over the tiles: steps, climbing, the map's edges, the replay of reported
// movement, the check of a reported walk by the same rules, and shrinking and growing back.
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

// The length of the steps in which a walk is checked: shorter than a shrunk figure's side (0.2)
// and than the rest of a tile beside it, so that the tiles under the rectangle come and go one at
// a time, as under the figure's own steps (a fixed step's walk: 0.08 tiles at the fastest speed
// that power-ups give).
constexpr float checkedStepLength = 1.0f / 32.0f;

}  // namespace

Character::StepOutcome Character::stepOnto(const Rect& tentative, float fromZ, bool climbs) {
    Map& map = *game->getMap();
    if (map.isRectOutside(tentative)) return StepOutcome::OffTheMap;
    const int rise = riseTo(map, tentative, fromZ);
    if (rise > 1 || (!climbs && rise > 0)) return StepOutcome::TooHigh;
    return StepOutcome::Taken;
}

bool Character::walksStraight(const Gait& gait, float fromX, float fromY, float toX, float toY) {
    const Rect at{fromX, fromY, gait.size, gait.size};
    const Rect destination{toX, toY, gait.size, gait.size};
    // Both ends on the map bound the walk (and leave no place that is no number).
    Map& map = *game->getMap();
    if (map.isRectOutside(at) || map.isRectOutside(destination)) return false;
    float height = static_cast<float>(map.maxHeightUnder(at));
    const float length = std::abs(toX - fromX) + std::abs(toY - fromY);
    const auto steps = static_cast<int>(std::ceil(length / checkedStepLength));
    for (int step = 1; step <= steps; ++step) {
        // The last step ends on the place itself.
        const float done =
            step == steps ? 1.0f : static_cast<float>(step) * checkedStepLength / length;
        const Rect tentative{fromX + (toX - fromX) * done, fromY + (toY - fromY) * done,
                             gait.size, gait.size};
        if (stepOnto(tentative, height, gait.climbs) != StepOutcome::Taken) return false;
        height = static_cast<float>(map.maxHeightUnder(tentative));
    }
    return true;
}

Gait Character::getGait() {
    // A shrunk figure cannot climb at all.
    return {rect.w, !Virus::isOfKind(virus, Shrink)};
}

bool Character::canWalk(const Gait& gait, float fromX, float fromY, float toX, float toY) {
    return (walksStraight(gait, fromX, fromY, toX, fromY) &&
            walksStraight(gait, toX, fromY, toX, toY)) ||
           (walksStraight(gait, fromX, fromY, fromX, toY) &&
            walksStraight(gait, fromX, toY, toX, toY));
}

void Character::move(int newDirection, float dt, bool addMoveTime) {
    if (addMoveTime) {
        moveTime += dt;
    }
    direction = newDirection;
    Rect tentative = movedBy(rect, newDirection, dt * stats.speed);
    switch (stepOnto(tentative, z, getGait().climbs)) {
        case StepOutcome::OffTheMap:
            break;
        case StepOutcome::TooHigh:
            stopAnimations();
            break;
        case StepOutcome::Taken:
            previousRect = rect;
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

void Character::restorePosition() {
    rect.x = previousRect.x;
    rect.y = previousRect.y;
}

void Character::setPosition(float x, float y) {
    Rect placed = rect;
    placed.x = x;
    placed.y = y;
    // A position from another machine that lies off the map (or is no number) is refused.
    Map& map = *game->getMap();
    if (map.isRectOutside(placed)) {
        return;
    }
    rect = placed;
    z = static_cast<float>(map.maxHeightUnder(rect));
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
    rect.w = 0.5f;
    rect.h = 0.5f;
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
