#include "game_messages.h"

#include <cmath>

std::uint8_t truncatedByte(float value) {
    const double whole = std::trunc(static_cast<double>(value));
    if (!std::isfinite(whole)) return 0;
    // The remainder keeps the sign of the value; two's complement takes -1 to 0xff.
    const double low = std::fmod(whole, 256.0);
    return static_cast<std::uint8_t>(low < 0 ? low + 256.0 : low);
}
