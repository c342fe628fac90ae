// The game's own random generator: Park and Miller's minimal standard generator, the state times
// 16807 modulo 2^31 - 1. The state always lies in 1 ... 2^31 - 2.
#pragma once

#include <cstdint>

extern std::uint32_t randomState;

std::uint32_t parkMillerStep(std::uint32_t x);
std::uint32_t nextRandom();
void seedRandom(std::uint32_t seed);
