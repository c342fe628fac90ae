#include "fixed_step.h"

#include "globals.h"

std::uint32_t dueSteps(std::uint32_t now, std::uint32_t lastStepTime) {
    std::uint32_t behind = now - lastStepTime;
    // Each step advances lastStepTime by stepTicks; the steps stop once the gap is stepTicks or
    // less, so a gap of exactly one step runs none.
    return behind <= stepTicks ? 0 : (behind - 1) / stepTicks;
}
