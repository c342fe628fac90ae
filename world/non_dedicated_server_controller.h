// The hosting program's own player: the keyboard moves the figure, the direction and moving flag
// are kept for the host's state broadcast, and the controller makes thrown and homing bombs
// itself, announcing each to the joining machines.
#pragma once

#include "keyboard_gestures.h"
#include "movement_state_controller.h"

class NonDedicatedServerController : public MovementStateController {
public:
    NonDedicatedServerController(Character* character, const int keys[keyCount]);

    void update(float dt) override;
    // The state comes from the keyboard only: a reported state is ignored.
    void setState(std::uint8_t direction, std::uint8_t moving) override;

private:
    void throwBomb();
    void fireHomingBomb();

    KeyboardGestures gestures;
};
