/*
 * Implements the synthesis helpers: mixing, peak normalising and linear edge fades on sample
 * buffers, plus oscillators and filters that keep their running state in members between calls.
 * Each oscillator or filter instance carries one signal and is stepped once per output sample at
 * sampleRate.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>

#include "det_math.h"
#include "wave_file.h"

namespace assets {

void mixInto(Samples& into, const Samples& add, double atSeconds, double gain) {
    // Rounded to the nearest sample, e.g. 0.1 s gives 2205.0 + 0.5, so index 2205; new space is
    // zero-filled, so `add` lands on silence.
    const auto start = static_cast<std::size_t>(atSeconds * sampleRate + 0.5);
    if (into.size() < start + add.size()) into.resize(start + add.size(), 0.0);
    for (std::size_t i = 0; i < add.size(); ++i) into[start + i] += add[i] * gain;
}

void normalise(Samples& s, double peak) {
    double loudest = 0.0;
    for (double v : s) loudest = std::max(loudest, std::abs(v));
    // An empty or all-zero buffer is left as is rather than divided by zero.
    if (loudest <= 0.0) return;
    for (double& v : s) v *= peak / loudest;
}

void fadeEdges(Samples& s, double inSeconds, double outSeconds) {
    const auto fadeIn = static_cast<std::size_t>(inSeconds * sampleRate);
    const auto fadeOut = static_cast<std::size_t>(outSeconds * sampleRate);
    // Gain runs 0, 1/n, … up to just below 1; with a zero fade time the loop never runs, so there
    // is no division by zero.
    for (std::size_t i = 0; i < fadeIn && i < s.size(); ++i) s[i] *= static_cast<double>(i) / fadeIn;
    // Mirrors the fade-in from the end, so the last sample becomes 0; on a short buffer both fades
    // can multiply the same samples.
    for (std::size_t i = 0; i < fadeOut && i < s.size(); ++i) s[s.size() - 1 - i] *= static_cast<double>(i) / fadeOut;
}

double Oscillator::advance(double frequency) {
    const double current = phase;
    // Phase stays in [0, 1) as a fraction of a cycle; the phase before the step is returned, so
    // the first sample is at phase 0.
    phase += frequency / sampleRate;
    phase -= std::floor(phase);
    return current;
}

double Oscillator::sine(double frequency) { return dsin(2.0 * pi * advance(frequency)); }

double Oscillator::saw(double frequency) { return 2.0 * advance(frequency) - 1.0; }

double Oscillator::square(double frequency, double duty) { return advance(frequency) < duty ? 1.0 : -1.0; }

double OnePoleLowPass::process(double x, double cutoff) {
    // Recomputed per sample so the cutoff may sweep; cutoff 0 gives k = 0 and a held output.
    const double k = 1.0 - dexp(-2.0 * pi * cutoff / sampleRate);
    y += k * (x - y);
    return y;
}

double BandPass::process(double x, double centre, double q) {
    const double w0 = 2.0 * pi * centre / sampleRate;
    const double alpha = dsin(w0) / (2.0 * q);
    const double a0 = 1.0 + alpha;
    const double b0 = alpha / a0;
    const double a1 = -2.0 * dcos(w0) / a0;
    const double a2 = (1.0 - alpha) / a0;
    // The b1 coefficient is zero and b2 is -b0, so only the current and oldest inputs appear.
    const double y = b0 * x - b0 * x2 - a1 * y1 - a2 * y2;
    // History shifts only after the output is computed from the old values.
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
}

double decay(double t, double tau) { return dexp(-t / tau); }

}  // namespace assets
