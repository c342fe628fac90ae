// The joining program's own player: moves its figure at once and reports every change of its
// movement to the host; asks the host for bombs instead of making them.
#pragma once

#include <cstdint>
#include <vector>

#include "controller.h"
#include "keyboard_gestures.h"

// One reported movement state and its send time.
struct MovementRecord {
    std::uint8_t direction;
    std::uint8_t moving;
    float time;
};

class ClientKeyboardController : public Controller {
public:
    ClientKeyboardController(Character* character, const int keys[keyCount]);

    void update(float dt) override;
    // Called by the match for every movement report that it sends, with the report's send time.
    void recordMovement(std::uint8_t direction, std::uint8_t moving, float time);

private:
    // Sends the movement state (direction, moving) to the host.
    void reportMovement(std::uint8_t direction, std::uint8_t moving);

    KeyboardGestures gestures;
    std::uint8_t lastDirection = 3;
    std::uint8_t lastMoving = 0;
    std::vector<MovementRecord> movementLog{{0, 0, 1.0f}};
};
