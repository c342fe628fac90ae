// The software mixer: sums every playing voice into 16-bit stereo at the output rate, converting
// each voice's rate by linear interpolation and saturating the sum.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "mmsystem.h"

// One secondary buffer's sound as the mixer sees it. Every field is guarded by the mutex of the
// mixer that the voice belongs to.
struct MixVoice {
    std::vector<std::int16_t> samples;  // frames of 1 or 2 interleaved channels
    int channels = 1;
    std::uint32_t frames = 0;
    std::uint32_t rate = 22050;
    std::uint64_t position = 0;  // in frames, 32.32 fixed point
    bool playing = false;
    bool looping = false;
    float leftGain = 1.0f;
    float rightGain = 1.0f;
};

// Converts 8-bit (unsigned) or 16-bit (little-endian) PCM bytes of a valid format to 16-bit
// samples; a trailing partial frame is dropped.
std::vector<std::int16_t> pcmToSamples(const WAVEFORMATEX& format, const BYTE* bytes,
                                       std::size_t size);

// True for the formats the mixer plays: PCM, 1 or 2 channels, 8 or 16 bits, a rate between
// DSBFREQUENCY_MIN and DSBFREQUENCY_MAX and a block align that matches.
bool isMixableFormat(const WAVEFORMATEX& format);

// Gains of a volume and a pan, each in hundredths of a decibel.
void setVoiceGains(MixVoice& voice, LONG volume, LONG pan);

class Mixer {
public:
    explicit Mixer(std::uint32_t outputRate);

    // The lock that guards the voices' fields. Rendering takes it; nothing else that it holds
    // waits for another lock, so any thread may take it under its own locks.
    std::mutex& mutex() { return mutex_; }

    // Both with the mutex held. Adding may allocate; rendering never does.
    void add(MixVoice* voice);
    void remove(MixVoice* voice);
    void setOutputRate(std::uint32_t rate);

    std::uint32_t outputRate() const { return outputRate_; }

    // Takes the mutex and writes frames interleaved stereo frames.
    void render(std::int16_t* out, std::size_t frames);

private:
    void mixVoice(MixVoice& voice, float* acc, std::size_t frames);

    std::mutex mutex_;
    std::vector<MixVoice*> voices_;
    std::uint32_t outputRate_;
};
