// A figure of another player on a networked machine: it repeats the last direction and moving
// flag that the network reported, in every step until the next report.
#pragma once

#include "movement_state_controller.h"

class DeadReckoningController : public MovementStateController {
public:
    explicit DeadReckoningController(Character* character);

    void update(float dt) override;
    void setState(std::uint8_t direction, std::uint8_t moving) override;
};
