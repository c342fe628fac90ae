/*
 * Deterministic number sources for the asset generators. Random advances a 64-bit state by a fixed
 * step and mixes it. The noise functions hash integer lattice points and keep no state, so any
 * point can be sampled in any order.
 */
#include "random.h"

#include <cmath>

namespace assets {

std::uint64_t Random::next() {
    state += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The top 53 bits fit a double exactly, and dividing by 2 to the 53rd keeps the result below 1.
double Random::uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }

double Random::range(double lo, double hi) { return lo + (hi - lo) * uniform(); }

double latticeValue(std::uint32_t seed, int x, int y) {
    std::uint32_t h = seed * 0x27D4EB2Du ^ static_cast<std::uint32_t>(x) * 0x165667B1u ^
                      static_cast<std::uint32_t>(y) * 0x9E3779B1u;
    h ^= h >> 15;
    h *= 0x85EBCA77u;
    h ^= h >> 13;
    h *= 0xC2B2AE3Du;
    h ^= h >> 16;
    return static_cast<double>(h) / 4294967296.0;
}

double valueNoise(std::uint32_t seed, double x, double y, int period) {
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    int x0 = static_cast<int>(fx);
    int y0 = static_cast<int>(fy);
    int x1 = x0 + 1;
    int y1 = y0 + 1;
    if (period > 0) {
        // Double modulo maps negatives into range: with period 4, -1 becomes 3.
        auto wrap = [period](int v) { return ((v % period) + period) % period; };
        x0 = wrap(x0);
        y0 = wrap(y0);
        x1 = wrap(x1);
        y1 = wrap(y1);
    }
    double tx = x - fx;
    double ty = y - fy;
    // Smoothstep weights have zero slope at cell edges, which hides the grid.
    tx = tx * tx * (3.0 - 2.0 * tx);
    ty = ty * ty * (3.0 - 2.0 * ty);
    const double a = latticeValue(seed, x0, y0);
    const double b = latticeValue(seed, x1, y0);
    const double c = latticeValue(seed, x0, y1);
    const double d = latticeValue(seed, x1, y1);
    const double top = a + (b - a) * tx;
    const double bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

double fractalNoise(std::uint32_t seed, double x, double y, int octaves, int period) {
    double sum = 0.0;
    double amplitude = 1.0;
    double total = 0.0;
    double scale = 1.0;
    for (int i = 0; i < octaves; ++i) {
        sum += amplitude * valueNoise(seed + static_cast<std::uint32_t>(i) * 101u, x * scale, y * scale,
                                      period > 0 ? period * static_cast<int>(scale) : 0);
        total += amplitude;
        amplitude *= 0.5;
        scale *= 2.0;
    }
    return sum / total;
}

}  // namespace assets
