/*
 * Drives the local first player's figure from its keys in each fixed step and acts on the figure
 * directly: walking or standing, throws, homing bombs and changes of target.
 */
#include "keyboard_controller.h"

#include "character.h"
#include "match/game.h"
#include "virus.h"

KeyboardController::KeyboardController(Character* character, const int keys[keyCount])
    : Controller(character), gestures(keys) {}

void KeyboardController::update(float dt) {
    if (character->isDead()) {
        return;
    }
    const int direction = gestures.heldDirection();
    if (direction >= 0) {
        character->move(direction, dt, false);
    } else {
        character->stand(dt, false);
        character->stopAnimations();
    }
    // Under bombarrhea the virus throws for the figure: its own throws and homing bombs wait.
    if (!Virus::isOfKind(character->getVirus(), Bombarrhea)) {
        if (gestures.throwHeld()) {
            character->chargeThrow(dt);
        } else if (character->isCharging()) {
            character->throwBomb();
        }
        if (gestures.homingReleased()) {
            // The chosen list position becomes a player id, and that player's figure is the homing
            // bomb's target.
            const int target = static_cast<int>(game->playerIdAt(gestures.getTargetIndex()));
            character->setHomingTarget(game->getCharacter(target));
            character->fireHomingBomb();
        }
    }
    if (gestures.targetReleased()) {
        gestures.selectNextTarget();
    }
}
