// Building blocks for synthesizing the sound effects.
#pragma once

#include <vector>

#include "random.h"

namespace assets {

using Samples = std::vector<double>;

// Adds `add` into `into`, starting at `atSeconds`, growing `into` as needed.
void mixInto(Samples& into, const Samples& add, double atSeconds = 0.0, double gain = 1.0);
// Scales so that the loudest sample reaches `peak` (0.708 is about -3 dBFS).
void normalise(Samples& s, double peak = 0.708);
// Linear fade in and fade out over the given times.
void fadeEdges(Samples& s, double inSeconds, double outSeconds);

// A phase-accumulating oscillator; frequency may change every sample.
class Oscillator {
public:
    double sine(double frequency);
    double saw(double frequency);
    double square(double frequency, double duty = 0.5);

private:
    double advance(double frequency);
    double phase = 0.0;
};

class OnePoleLowPass {
public:
    double process(double x, double cutoff);

private:
    double y = 0.0;
};

// Band-pass biquad (constant peak gain).
class BandPass {
public:
    double process(double x, double centre, double q);

private:
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
};

// White noise in [-1, 1].
class Noise {
public:
    explicit Noise(std::uint64_t seed) : random(seed) {}
    double next() { return random.range(-1.0, 1.0); }

private:
    Random random;
};

// exp(-t / tau).
double decay(double t, double tau);

}  // namespace assets
