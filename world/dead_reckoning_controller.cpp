/*
 * Replays the movement the network last reported: setState stores a direction and a moving flag,
 * and each fixed step update walks or stands the figure by them.
 */
#include "dead_reckoning_controller.h"

#include "character.h"

DeadReckoningController::DeadReckoningController(Character* character)
    : MovementStateController(character) {}

void DeadReckoningController::update(float dt) {
    if (character->isDead()) {
        return;
    }
    if (moving == 1) {
        // A direction byte from another machine outside the four directions walks nowhere.
        if (direction <= DownLeft) {
            character->move(direction, dt, true);
        }
    } else if (moving == 0) {
        character->stand(dt, true);
        character->stopAnimations();
    }
}

void DeadReckoningController::setState(std::uint8_t newDirection, std::uint8_t newMoving) {
    direction = newDirection;
    moving = newMoving;
}
