// The fixed time step of the main loop.
#pragma once

#include <cstdint>

// The number of fixed steps due at the clock reading now when the last ran at lastStepTime: steps
// run while now is more than stepTicks past the last one, compared by unsigned 32-bit difference so
// that the clock's wrap changes nothing.
std::uint32_t dueSteps(std::uint32_t now, std::uint32_t lastStepTime);
