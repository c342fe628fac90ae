// A controller whose figure's movement is a direction and a moving flag: the host's own
// controller, whose state the host broadcasts, and the controllers of the remote figures, whose
// state the network reports.
#pragma once

#include <cstdint>

#include "controller.h"

class MovementStateController : public Controller {
public:
    explicit MovementStateController(Character* character) : Controller(character) {}

    virtual std::uint8_t getDirection() { return direction; }
    virtual std::uint8_t isMoving() { return moving; }
    virtual void setState(std::uint8_t direction, std::uint8_t moving) = 0;

protected:
    std::uint8_t direction = 3;  // DownLeft
    std::uint8_t moving = 0;
};
