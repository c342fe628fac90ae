// The ten values of a figure. The same record carries a change of them, as a power-up or a virus
// brings it: then each field holds the amount to add.
#pragma once

#include <cstdint>

struct CharacterStats {
    float speed;             // tiles per second when walking
    std::int32_t hp;         // hit points; 0 or less means death
    std::int32_t maxBombs;   // thrown bombs that may be in play at once
    float blastSize;         // tiles an explosion of its bombs spreads
    float detonationDelay;   // seconds of a bomb's fuse
    float maxPower;          // upper limit of the throw power
    float powerRate;         // throw power gained per second of charging
    std::int32_t numHoming;  // homing bombs left
    float homingSpeed;       // tiles per second of its homing bombs
    std::int32_t bombSize;   // size class 1 to 4 of its thrown bombs
};

// The caps that a change may not push a value over. The other fields have none, and no field has
// a lower bound.
inline constexpr std::int32_t hpCap = 5;
inline constexpr float maxPowerCap = 1.0f;
inline constexpr float speedCap = 5.0f;
inline constexpr std::int32_t numHomingCap = 9;
inline constexpr std::int32_t maxBombsCap = 9;
inline constexpr std::int32_t bombSizeCap = 4;
