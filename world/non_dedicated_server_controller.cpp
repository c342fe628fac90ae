#include "non_dedicated_server_controller.h"

#include <cmath>

#include "announced_throw.h"
#include "character.h"
#include "game.h"
#include "game_messages.h"
#include "homing_bomb.h"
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
    character->setThrowPower(0.2f);
}

void NonDedicatedServerController::fireHomingBomb() {
    if (character->getHomingTarget() == nullptr) {
        return;
    }
    CharacterStats stats;
    character->getStats(stats);
    Rect start = *character->getPosition();
    start.setCenter({std::floor(start.x) + 0.5f, std::floor(start.y) + 0.5f});
    const std::uint32_t targetId = game->playerIdAt(gestures.getTargetIndex());
    NewHomingBombMessage message;
    message.x = start.x;
    message.y = start.y;
    message.direction = static_cast<std::uint8_t>(character->getDirection());
    message.blastSize = truncatedByte(stats.blastSize);
    message.fuse = stats.detonationDelay;
    message.speed = stats.homingSpeed;
    message.targetId = static_cast<std::uint8_t>(targetId);
    message.ownerId = static_cast<std::uint8_t>(character->getColour());
    character->setHomingTarget(game->getCharacter(static_cast<int>(targetId)));
    // A selected player without a figure (one that has left) gives no target to walk to.
    if (stats.numHoming == 0 || character->getHomingTarget() == nullptr) {
        return;
    }
    auto* bomb =
        new HomingBomb(start, character->getDirection(), message.blastSize, stats.detonationDelay,
                       stats.homingSpeed, character->getHomingTarget());
    message.networkId = bomb->getId();
    game->sendNewHomingBomb(message);
    game->registerNetworkObject(bomb, message.networkId);
    game->addEntity(bomb);
    character->consumeHomingBomb();
}
