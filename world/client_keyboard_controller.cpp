#include "client_keyboard_controller.h"

#include "character.h"
#include "framework/globals.h"
#include "match/game.h"
#include "match/game_messages.h"
#include "virus.h"

ClientKeyboardController::ClientKeyboardController(Character* character, const int keys[keyCount])
    : Controller(character), gestures(keys) {}

void ClientKeyboardController::reportMovement(std::uint8_t direction, std::uint8_t moving) {
    ClientStateMessage message;
    // The report gives the figure's place at the start of the fixed step that is running, and
    // carries that step's time. A machine that fell behind runs its late steps in one pass, long
    // after their time: stamped with the clock's reading, a report at the first of them would
    // claim the place for a later time than the figure had it, and the host would see the walk
    // of the steps that follow in too short a time.
    message.sendTime = lastStepTime;
    message.direction = direction;
    message.moving = moving;
    game->sendClientState(message);
}

void ClientKeyboardController::update(float dt) {
    if (character->isDead()) {
        return;
    }
    const int direction = gestures.heldDirection();
    if (direction >= 0) {
        // Reported before the step, so the report carries the position the walk starts from.
        if (lastDirection != direction || lastMoving == 0) {
            reportMovement(static_cast<std::uint8_t>(direction), 1);
            lastDirection = static_cast<std::uint8_t>(direction);
        }
        character->move(direction, dt, true);
        lastMoving = 1;
    } else {
        if (lastMoving == 1) {
            reportMovement(lastDirection, 0);
            lastMoving = 0;
        }
        character->stand(dt, true);
        character->stopAnimations();
    }
    // Under bombarrhea the virus throws for the figure: its own throws and homing bombs wait.
    if (!Virus::isOfKind(character->getVirus(), Bombarrhea)) {
        if (gestures.throwHeld()) {
            character->chargeThrow(dt);
        } else if (character->isCharging()) {
            ThrowRequestMessage request;
            request.power = character->getThrowPower();
            game->sendThrowRequest(request);
            character->setThrowPower(Character::idleThrowPower);
        }
        if (gestures.homingReleased()) {
            HomingRequestMessage request;
            request.targetId =
                static_cast<std::uint8_t>(game->playerIdAt(gestures.getTargetIndex()));
            game->sendHomingRequest(request);
        }
    }
    if (gestures.targetReleased()) {
        gestures.selectNextTarget();
    }
}

void ClientKeyboardController::recordMovement(std::uint8_t direction, std::uint8_t moving,
                                              float time) {
    movementLog.push_back({direction, moving, time});
}
