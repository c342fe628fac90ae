/*
 * Synthesises each sound effect sample by sample from oscillators, noise sources and filters, with
 * fixed seeds so every build yields the same audio. Each private generator fills a Samples buffer,
 * and most then normalise it and fade its edges. makeSounds pairs each buffer with its output
 * path. Oscillators take only a frequency, so they keep their own phase, which is why each voice
 * gets its own object.
 */
#include "sounds.h"

#include <cmath>

#include "det_math.h"
#include "wave_file.h"

namespace assets {

namespace {

constexpr double dt = 1.0 / sampleRate;

// Rounds to the nearest whole sample.
std::size_t count(double seconds) { return static_cast<std::size_t>(seconds * sampleRate + 0.5); }

// Exponential glide from a to b over the duration, by time t.
double glide(double a, double b, double t, double duration) { return a * dpow(b / a, clamp01(t / duration)); }

// A deep boom under a rush of noise whose brightness falls away; `crackle` adds sparse pops.
Samples explosion(std::uint64_t seed, double seconds, double boomFrom, double boomTo, double crackle) {
    Samples out(count(seconds));
    Oscillator boom;
    Noise noise(seed);
    Random pops(seed + 7);
    OnePoleLowPass rush, rumble, popFilter;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = i * dt;
        // A 4 ms ramp-in avoids a click at the start.
        const double attack = clamp01(t / 0.004);
        const double n = noise.next();
        const double body = boom.sine(glide(boomFrom, boomTo, t, 0.6)) * decay(t, 0.28);
        const double hiss = rush.process(n, glide(5000.0, 180.0, t, 0.9)) * decay(t, 0.35) * 2.2;
        const double tail = rumble.process(n, 120.0) * decay(t, 0.6) * 4.0;
        double pop = 0.0;
        // A pop fires with probability crackle times the decay, so pops thin out over time; the
        // filter softens each one-sample pop.
        if (pops.uniform() < crackle * decay(t, 0.3)) pop = pops.range(-1.0, 1.0);
        pop = popFilter.process(pop, 3000.0) * 3.0;
        out[i] = attack * (body * 0.9 + hiss + tail + pop);
    }
    normalise(out);
    fadeEdges(out, 0.001, 0.08);
    return out;
}

// One period of a whirring, ticking motor; every frequency fits a whole number of cycles in the
// period, and the filters are run in over earlier periods, so the sound loops without a seam.
Samples homingLoop() {
    const double period = 0.5;
    const std::size_t n = count(period);
    Samples out;
    Oscillator motor, whine, wobble;
    OnePoleLowPass tone;
    BandPass click;
    Noise noise(31);
    // assign clears the buffer on each pass, so only the third pass survives.
    for (int pass = 0; pass < 3; ++pass) {
        out.assign(n, 0.0);
        for (std::size_t i = 0; i < n; ++i) {
            const double t = i * dt;
            // Four ticks per period, like quick footsteps.
            const double tickPhase = t * 8.0 - std::floor(t * 8.0);
            // tickPhase / 8 is the time since the latest tick: at t 0.13, t * 8 is 1.04, so the
            // tick began 0.005 s earlier.
            const double tick = click.process(noise.next(), 2400.0, 4.0) * decay(tickPhase / 8.0, 0.006) * 3.0;
            const double buzz = tone.process(motor.saw(110.0), 900.0);
            const double pitchWobble = 1.0 + 0.03 * wobble.sine(4.0);
            const double high = whine.sine(880.0 * pitchWobble) * 0.25;
            // The buzz swells and dips eight times a second, in step with the ticks.
            out[i] = buzz * (0.6 + 0.4 * dsin(2.0 * pi * 8.0 * t)) + high + tick;
        }
    }
    normalise(out);
    return out;
}

// A voice from a buzzing source through two formant filters gliding between two vowels.
struct Vowel {
    double f1, f2;
};
Samples voice(double seconds, double pitchFrom, double pitchTo, Vowel from, Vowel to, double vibrato,
              double attack, std::uint64_t seed) {
    Samples out(count(seconds));
    Oscillator source, shake;
    BandPass formant1, formant2, formant3;
    Noise breath(seed);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = i * dt;
        // k is eased progress through the sound, and it drives the vowel glide.
        const double k = smoothstep(0.0, 1.0, t / seconds);
        const double pitch = glide(pitchFrom, pitchTo, t, seconds) * (1.0 + vibrato * shake.sine(6.0));
        const double buzz = source.saw(pitch) + 0.15 * breath.next();
        // Each of the first two formant centres moves with k between the two vowels; the third
        // band stays at 2600 Hz.
        const double v = formant1.process(buzz, lerp(from.f1, to.f1, k), 5.0) +
                         0.6 * formant2.process(buzz, lerp(from.f2, to.f2, k), 7.0) +
                         0.2 * formant3.process(buzz, 2600.0, 8.0);
        out[i] = v * clamp01(t / attack);
    }
    normalise(out);
    fadeEdges(out, 0.005, seconds * 0.35);
    return out;
}

Samples ow() { return voice(0.42, 330.0, 210.0, {800.0, 1250.0}, {330.0, 750.0}, 0.0, 0.02, 41); }

Samples death() {
    Samples out = voice(1.3, 480.0, 95.0, {850.0, 1300.0}, {450.0, 800.0}, 0.04, 0.03, 43);
    // A soft thump as the figure falls.
    Samples thump(count(0.3));
    Oscillator low;
    for (std::size_t i = 0; i < thump.size(); ++i) {
        const double t = i * dt;
        thump[i] = low.sine(glide(90.0, 40.0, t, 0.3)) * decay(t, 0.07);
    }
    mixInto(out, thump, 1.0, 0.5);
    normalise(out);
    fadeEdges(out, 0.002, 0.05);
    return out;
}

// A chime: a few harmonics of a bell-like tone.
Samples chime(double frequency, double seconds) {
    Samples out(count(seconds));
    Oscillator a, b, c;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = i * dt;
        // The overtones at 2.01 and 3.02 times the frequency sit slightly off whole multiples. The
        // chime is neither normalised nor faded, because its callers mix it and then do both.
        out[i] = (a.sine(frequency) + 0.4 * b.sine(frequency * 2.01) + 0.2 * c.sine(frequency * 3.02)) *
                 decay(t, seconds * 0.3) * clamp01(t / 0.003);
    }
    return out;
}

Samples powerSpawn() {
    const double seconds = 0.9;
    Samples out(count(seconds));
    Oscillator sweep, overtone, shimmer;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = i * dt;
        // Gliding from 220 to 1100 over 0.75 s reaches 220 * sqrt(5), about 492 Hz, at 0.375 s,
        // and holds 1100 after that.
        const double f = glide(220.0, 1100.0, t, 0.75);
        const double rise = sweep.sine(f) + 0.3 * overtone.sine(2.0 * f);
        // The tremolo rate climbs from 18 Hz to 36 Hz over the 0.9 s.
        const double trem = 0.6 + 0.4 * shimmer.sine(18.0 + 20.0 * t);
        // Fades in over the first 0.5 s and out between 0.7 and 0.85 s.
        out[i] = rise * trem * smoothstep(0.0, 0.5, t) * (1.0 - smoothstep(0.7, 0.85, t)) * 0.5;
    }
    // A rising arpeggio that lands as the power-up appears.
    const double notes[4] = {523.25, 659.25, 783.99, 1046.5};
    for (int k = 0; k < 4; ++k) mixInto(out, chime(notes[k], 0.3), 0.45 + 0.1 * k, 0.5);
    // resize fixes the length at count(seconds), whatever length the mixed chimes left.
    out.resize(count(seconds));
    normalise(out);
    fadeEdges(out, 0.005, 0.06);
    return out;
}

Samples powerPickup() {
    Samples out;
    mixInto(out, chime(987.77, 0.12), 0.0);
    mixInto(out, chime(1318.5, 0.22), 0.07);
    Oscillator sq;
    // out starts empty, so its length here is whatever the two mixed chimes made it; the square
    // layer switches to the second note's pitch at 0.07 s.
    for (std::size_t i = 0; i < out.size(); ++i) out[i] += 0.15 * sq.square(i * dt < 0.07 ? 987.77 : 1318.5) * decay(i * dt, 0.08);
    normalise(out);
    fadeEdges(out, 0.002, 0.05);
    return out;
}

// A rude, fluttering low buzz that ends in a plop.
Samples bombarrhea() {
    const double seconds = 0.8;
    Samples out(count(seconds));
    Oscillator buzz, flutter, plop;
    BandPass body;
    Random jitter(53);
    double wobble = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = i * dt;
        // wobble moves 1% of the way toward a new random target each sample, giving a slow random
        // drift.
        wobble += (jitter.range(-1.0, 1.0) - wobble) * 0.01;
        // The pitch drifts up to 25 Hz either way around 75 Hz, plus a bias that falls from 15 to
        // 0.
        const double pitch = 75.0 + 25.0 * wobble + 15.0 * (1.0 - t / seconds);
        double v = body.process(buzz.saw(pitch), 320.0, 1.5) * (0.55 + 0.45 * flutter.square(23.0));
        // The buzz fades out between 0.45 and 0.55 s, and the plop takes over after that.
        v *= 1.0 - smoothstep(0.45, 0.55, t);
        if (t > 0.55) v += plop.sine(glide(500.0, 120.0, t - 0.55, 0.12)) * decay(t - 0.55, 0.06) * 0.6;
        out[i] = v;
    }
    normalise(out);
    fadeEdges(out, 0.01, 0.04);
    return out;
}

// A tone that runs down like a tape stopping.
Samples slowdown() {
    const double seconds = 0.9;
    Samples out(count(seconds));
    Oscillator tone, sub, trem;
    OnePoleLowPass soften;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = i * dt;
        const double pitch = glide(520.0, 70.0, t, seconds);
        const double v = soften.process(tone.square(pitch) + 0.5 * sub.sine(pitch * 0.5), 2500.0);
        // Pitch and tremolo rate glide down together over the whole sound.
        out[i] = v * (0.7 + 0.3 * trem.sine(glide(14.0, 3.0, t, seconds)));
    }
    normalise(out);
    fadeEdges(out, 0.01, 0.15);
    return out;
}

// A clock ticking ever more slowly over a low drone.
Samples slowbombs() {
    const double seconds = 0.95;
    Samples out(count(seconds));
    Oscillator drone;
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = 0.2 * drone.sine(glide(65.0, 50.0, i * dt, seconds));
    // Gaps of 0.28 s and then 0.36 s make the ticks slow down; even k gets the higher 2200 Hz
    // ring.
    const double ticks[3] = {0.0, 0.28, 0.64};
    for (int k = 0; k < 3; ++k) {
        Samples tick(count(0.12));
        // Each tick draws on its own noise seed.
        Noise noise(61 + k);
        BandPass ring;
        Oscillator wood;
        const double f = k % 2 == 0 ? 2200.0 : 1500.0;
        for (std::size_t i = 0; i < tick.size(); ++i) {
            const double t = i * dt;
            tick[i] = (ring.process(noise.next(), f, 6.0) * 3.0 + wood.sine(f * 0.5)) * decay(t, 0.018);
        }
        mixInto(out, tick, ticks[k]);
    }
    out.resize(count(seconds));
    normalise(out);
    fadeEdges(out, 0.002, 0.1);
    return out;
}

// A wheezing, wavering whistle that sags away.
Samples frailty() {
    const double seconds = 0.9;
    Samples out(count(seconds));
    Oscillator whistle, waver;
    BandPass wheeze;
    Noise noise(71);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = i * dt;
        const double pitch = glide(700.0, 260.0, t, seconds) * (1.0 + 0.06 * waver.sine(5.0));
        // The noise band sinks from 1800 to 500 Hz along with the whistle.
        const double air = wheeze.process(noise.next(), glide(1800.0, 500.0, t, seconds), 3.0) * 1.5;
        out[i] = (whistle.sine(pitch) * 0.6 + air) * smoothstep(0.0, 0.08, t);
    }
    normalise(out);
    fadeEdges(out, 0.01, 0.3);
    return out;
}

// A quick rising "pwee" as the figure shrinks.
Samples shrink() {
    const double seconds = 0.6;
    Samples out(count(seconds));
    Oscillator tone, third, trem;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = i * dt;
        const double pitch = glide(180.0, 2200.0, t, 0.5);
        // The pitch rises for 0.5 s, then the tone dies away with a 0.03 s decay.
        out[i] = (tone.sine(pitch) - 0.12 * third.sine(3.0 * pitch)) * (0.75 + 0.25 * trem.sine(30.0)) * (t < 0.5 ? 1.0 : decay(t - 0.5, 0.03));
    }
    mixInto(out, chime(2637.0, 0.1), 0.48, 0.4);
    out.resize(count(seconds));
    normalise(out);
    fadeEdges(out, 0.005, 0.03);
    return out;
}

// A strained, nasal hum that swells and gets nowhere, then a cork squeak.
Samples constipation() {
    const double seconds = 0.9;
    Samples out(count(seconds));
    Oscillator source, cork;
    BandPass nasal, ring;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = i * dt;
        const double strain = t / 0.7;
        // Pitch rises with the square of progress, from 100 Hz to 145 Hz at 0.7 s, where the hum
        // stops.
        const double pitch = 100.0 + 45.0 * strain * strain;
        double v = 0.0;
        if (t < 0.7) {
            const double buzz = source.square(pitch, 0.2);
            v = (nasal.process(buzz, 280.0, 4.0) + 0.5 * ring.process(buzz, 2300.0, 10.0)) * smoothstep(0.0, 0.6, t);
        }
        // The cork squeak starts 20 ms after the hum ends, leaving a short gap.
        if (t >= 0.72) v += cork.sine(glide(1400.0, 700.0, t - 0.72, 0.08)) * decay(t - 0.72, 0.03) * 0.8;
        out[i] = v;
    }
    normalise(out);
    fadeEdges(out, 0.01, 0.03);
    return out;
}

}  // namespace

std::vector<SoundFile> makeSounds() {
    std::vector<SoundFile> sounds;
    // The two explosions differ in seed, length and boom pitch, and the second crackles ten times
    // as often.
    sounds.push_back({"sfx/expl00.wav", explosion(11, 1.3, 85.0, 38.0, 0.002)});
    sounds.push_back({"sfx/expl01.wav", explosion(23, 1.1, 70.0, 32.0, 0.02)});
    sounds.push_back({"sfx/homing.wav", homingLoop()});
    sounds.push_back({"sfx/ow.wav", ow()});
    sounds.push_back({"sfx/death.wav", death()});
    sounds.push_back({"sfx/powerspawn.wav", powerSpawn()});
    sounds.push_back({"sfx/powerpickup.wav", powerPickup()});
    sounds.push_back({"sfx/bombarrhea.wav", bombarrhea()});
    sounds.push_back({"sfx/slowdown.wav", slowdown()});
    sounds.push_back({"sfx/slowbombs.wav", slowbombs()});
    sounds.push_back({"sfx/frailty.wav", frailty()});
    sounds.push_back({"sfx/shrink.wav", shrink()});
    sounds.push_back({"sfx/constipation.wav", constipation()});
    return sounds;
}

}  // namespace assets
