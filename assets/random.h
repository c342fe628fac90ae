// A small seeded generator and value noise, so that every run draws the same numbers.
#pragma once

#include <cstdint>

namespace assets {

// SplitMix64: a fixed, well-mixed sequence from a 64-bit seed.
class Random {
public:
    explicit Random(std::uint64_t seed) : state(seed) {}
    std::uint64_t next();
    // Uniform in [0, 1).
    double uniform();
    // Uniform in [lo, hi).
    double range(double lo, double hi);

private:
    std::uint64_t state;
};

// Hash of integer lattice coordinates to [0, 1).
double latticeValue(std::uint32_t seed, int x, int y);

// Smooth value noise in [0, 1), with lattice spacing 1; wraps with the given period (cells) when
// period > 0, so that textures tile.
double valueNoise(std::uint32_t seed, double x, double y, int period = 0);

// Sum of octaves of value noise, normalised to [0, 1).
double fractalNoise(std::uint32_t seed, double x, double y, int octaves, int period = 0);

}  // namespace assets
