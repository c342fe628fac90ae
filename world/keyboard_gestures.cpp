/*
 * Reads a player's seven keys from the keyboard device: held states for walking and throwing,
 * release edges kept in two flags for homing and targeting, and a target index stepped through the
 * match's living players.
 */
#include "keyboard_gestures.h"

#include <algorithm>

#include "character.h"
#include "framework/globals.h"
#include "framework/keyboard_device.h"
#include "match/game.h"
#include "sound/sound_system.h"

KeyboardGestures::KeyboardGestures(const int keyCodes[keyCount]) {
    std::copy(keyCodes, keyCodes + keyCount, keys);
}

bool KeyboardGestures::isKeyDown(KeyRole role) {
    return keyboard->isKeyDown(keys[role]);
}

int KeyboardGestures::heldDirection() {
    // When several arrow keys are held, this order decides, so UpRight wins over all the others.
    if (isKeyDown(keyUpRight)) return UpRight;
    if (isKeyDown(keyDownRight)) return DownRight;
    if (isKeyDown(keyUpLeft)) return UpLeft;
    if (isKeyDown(keyDownLeft)) return DownLeft;
    return -1;
}

bool KeyboardGestures::throwHeld() {
    return isKeyDown(keyThrow);
}

bool KeyboardGestures::released(KeyRole role, bool& held) {
    // Example: the key is down in update 1, which sets held; it is still down in update 2, which
    // answers false; it is up in update 3, which answers true and clears held.
    if (!held) {
        held = isKeyDown(role);
        return false;
    }
    if (isKeyDown(role)) {
        return false;
    }
    held = false;
    return true;
}

bool KeyboardGestures::homingReleased() {
    return released(keyHoming, homingHeld);
}

bool KeyboardGestures::targetReleased() {
    return released(keyTarget, targetHeld);
}

void KeyboardGestures::selectNextTarget() {
    // The old figure loses its marker before the index moves; a figure that the match does not
    // find is skipped.
    if (Character* previous = game->getCharacter(static_cast<int>(game->playerIdAt(targetIndex)))) {
        previous->setTargeted(false);
    }
    targetIndex = game->nextAlivePlayerIndex(targetIndex);
    if (Character* next = game->getCharacter(static_cast<int>(game->playerIdAt(targetIndex)))) {
        next->setTargeted(true);
    }
    soundSystem->playOw();
}
