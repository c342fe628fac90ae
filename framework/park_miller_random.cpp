#include "park_miller_random.h"

std::uint32_t randomState = 1;

// 16807 * x mod (2^31 - 1) in 32-bit arithmetic: x is split into 16-bit halves, and the carries
// past bit 31 are folded back in, since 2^31 is 1 modulo 2^31 - 1.
std::uint32_t parkMillerStep(std::uint32_t x) {
    std::uint32_t hi = (x >> 16) * 16807u;
    std::uint32_t lo = (x & 0xFFFFu) * 16807u + ((hi & 0x7FFFu) << 16);
    if (lo > 0x7FFFFFFFu) lo = (lo & 0x7FFFFFFFu) + 1;
    lo += hi >> 15;
    if (lo > 0x7FFFFFFFu) lo = (lo & 0x7FFFFFFFu) + 1;
    return lo;
}

std::uint32_t nextRandom() {
    randomState = parkMillerStep(randomState);
    return randomState;
}

void seedRandom(std::uint32_t seed) {
    randomState = seed & 0x7FFFFFFFu;
    if (randomState == 0 || randomState == 0x7FFFFFFFu) randomState = 1;
}
