/*
 * Drives the host's own figure each frame from its keyboard gestures. A held direction moves the
 * figure and records the direction and moving flag; with no direction held the figure stands.
 * Throws and homing bombs go through throwAnnouncedBomb and launchAnnouncedHomingBomb.
 */
#include "non_dedicated_server_controller.h"

#include "announced_throw.h"
#include "character.h"
#include "match/game.h"
#include "virus.h"

NonDedicatedServerController::NonDedicatedServerController(Character* character,
                                                           const int keys[keyCount])
    : MovementStateController(character), gestures(keys) {}

void NonDedicatedServerController::setState(std::uint8_t, std::uint8_t) {}

void NonDedicatedServerController::update(float dt) {
    if (character->isDead()) {
        return;
    }
    const int heldDirection = gestures.heldDirection();
    // A negative value means no direction is held; a held one also sets moving to 1 for the state
    // that is sent out.
    if (heldDirection >= 0) {
        character->move(heldDirection, dt, true);
        direction = static_cast<std::uint8_t>(heldDirection);
        moving = 1;
    } else {
        character->stand(dt, true);
        character->stopAnimations();
        moving = 0;
    }
    // Under bombarrhea the virus throws for the figure: its own throws and homing bombs wait.
    if (!Virus::isOfKind(character->getVirus(), Bombarrhea)) {
        if (gestures.throwHeld()) {
            character->chargeThrow(dt);
        } else if (character->isCharging()) {
            throwBomb();
        }
        if (gestures.homingReleased()) {
            fireHomingBomb();
        }
    }
    if (gestures.targetReleased()) {
        gestures.selectNextTarget();
    }
}

void NonDedicatedServerController::throwBomb() {
    throwAnnouncedBomb(character);
    character->setThrowPower(Character::idleThrowPower);
}

void NonDedicatedServerController::fireHomingBomb() {
    // Fires only while a homing target is already set; that target is then replaced by the figure
    // of the selected player.
    if (character->getHomingTarget() == nullptr) {
        return;
    }
    // The selected index is turned into a player id, which also goes into the announcement as the
    // target byte.
    const std::uint32_t targetId = game->playerIdAt(gestures.getTargetIndex());
    character->setHomingTarget(game->getCharacter(static_cast<int>(targetId)));
    // A selected player without a figure (one that has left) gives no target to walk to.
    if (character->getHomingTarget() != nullptr) {
        launchAnnouncedHomingBomb(character, character->getHomingTarget(),
                                  static_cast<std::uint8_t>(targetId));
    }
}
