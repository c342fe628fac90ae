// The local program's first player: the keyboard moves the figure, and the figure itself throws
// and fires homing bombs, without any message.
#pragma once

#include "controller.h"
#include "keyboard_gestures.h"

class KeyboardController : public Controller {
public:
    KeyboardController(Character* character, const int keys[keyCount]);

    void update(float dt) override;

private:
    KeyboardGestures gestures;
};
