// A figure's bombs: charging and throwing a bomb in an arc, the count of its bombs in play, and
// firing homing bombs at its target.
#include <cmath>

#include "character.h"
#include "homing_bomb.h"
#include "match/game.h"
#include "thrown_bomb.h"
#include "virus.h"

// Charging stops while all allowed bombs are in play; otherwise power grows by powerRate per
// second up to maxPower, e.g. from idle 0.2 at rate 0.8 for 0.5 s to 0.6.
void Character::chargeThrow(float dt) {
    if (activeBombs >= stats.maxBombs) {
        return;
    }
    throwPower += dt * stats.powerRate;
    if (throwPower > stats.maxPower) {
        throwPower = stats.maxPower;
    }
}

bool Character::isCharging() {
    return throwPower > idleThrowPower;
}

// A figure carrying the Bombarrhea virus may not throw, nor may a dead one.
bool Character::canThrowBomb() {
    return isAlive() && activeBombs < stats.maxBombs && !Virus::isOfKind(virus, Bombarrhea);
}

// The bomb takes the charged power; the power then drops back to idle, and the bomb counts as in
// play until removeActiveBomb.
void Character::throwBomb() {
    game->addEntity(new ThrownBomb(rect, direction, stats.blastSize, stats.detonationDelay,
                                   throwPower, static_cast<std::uint8_t>(stats.bombSize), this));
    throwPower = idleThrowPower;
    ++activeBombs;
}

void Character::addActiveBomb() {
    ++activeBombs;
}

void Character::removeActiveBomb() {
    --activeBombs;
}

float Character::getThrowPower() {
    return throwPower;
}

void Character::setThrowPower(float power) {
    throwPower = power;
}

void Character::setHomingTarget(Character* target) {
    homingTarget = target;
}

Character* Character::getHomingTarget() {
    return homingTarget;
}

void Character::fireHomingBomb() {
    // Nothing is fired without a target or with no homing bombs left.
    if (homingTarget == nullptr || stats.numHoming == 0) {
        return;
    }
    Rect start = rect;
    // The bomb starts centred on the tile under the point (rect.x, rect.y): (3.7, 2.2) gives (3.5,
    // 2.5).
    start.setCenter({std::floor(rect.x) + 0.5f, std::floor(rect.y) + 0.5f});
    game->addEntity(new HomingBomb(start, direction, static_cast<int>(stats.blastSize),
                                   stats.detonationDelay, stats.homingSpeed, homingTarget));
    --stats.numHoming;
}

void Character::setTargeted(bool value) {
    targeted = value;
}

bool Character::isTargeted() {
    return targeted;
}
