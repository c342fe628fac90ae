/*
 * Mixes static sound buffers into 16-bit stereo. pcmToSamples turns buffer bytes into signed
 * 16-bit samples, and setVoiceGains turns volume and pan into per-side gains. render sums every
 * playing voice under the mixer's mutex, one chunk at a time, then saturates the sums. Each voice
 * keeps a 32.32 fixed-point position and is resampled to the output rate by linear interpolation.
 */
#include "dsound_mixer.h"

#include <algorithm>
#include <cmath>

#include "dsound.h"

namespace {

// Frames mixed per pass over the voices; the accumulator lives on the stack.
constexpr std::size_t chunkFrames = 256;

// Converts hundredths of a decibel to amplitude as 10^(h/2000): -600 gives about 0.50, and 0 gives
// 1.
float decibelGain(LONG hundredths) { return std::pow(10.0f, static_cast<float>(hundredths) / 2000.0f); }

std::int16_t saturate(float value) {
    const long rounded = std::lrint(value);
    // lrint rounds to the nearest integer before clamping, so a sum of 40000 becomes 32767.
    return static_cast<std::int16_t>(std::clamp(rounded, -32768L, 32767L));
}

}  // namespace

std::vector<std::int16_t> pcmToSamples(const WAVEFORMATEX& format, const BYTE* bytes,
                                       std::size_t size) {
    const std::size_t frames = size / format.nBlockAlign;
    const std::size_t count = frames * format.nChannels;
    std::vector<std::int16_t> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (format.wBitsPerSample == 8) {
            // 8-bit PCM is unsigned and centred on 128. Subtracting 128 and scaling by 256 maps
            // 0..255 onto -32768..32512.
            samples[i] = static_cast<std::int16_t>((bytes[i] - 128) * 256);
        } else {
            // 16-bit PCM is little-endian; the cast turns values of 0x8000 and above negative.
            samples[i] = static_cast<std::int16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
        }
    }
    return samples;
}

bool isMixableFormat(const WAVEFORMATEX& format) {
    const bool channelsOk = format.nChannels == 1 || format.nChannels == 2;
    const bool bitsOk = format.wBitsPerSample == 8 || format.wBitsPerSample == 16;
    return format.wFormatTag == WAVE_FORMAT_PCM && channelsOk && bitsOk &&
           format.nSamplesPerSec >= DSBFREQUENCY_MIN && format.nSamplesPerSec <= DSBFREQUENCY_MAX &&
           format.nBlockAlign == format.nChannels * format.wBitsPerSample / 8;
}

void setVoiceGains(MixVoice& voice, LONG volume, LONG pan) {
    const float gain = decibelGain(volume);
    // Pan only attenuates the far side. For example, pan 1000 keeps the right side at the plain
    // gain and scales the left by 10^-0.5, about 0.32.
    voice.leftGain = gain * (pan > 0 ? decibelGain(-pan) : 1.0f);
    voice.rightGain = gain * (pan < 0 ? decibelGain(pan) : 1.0f);
}

Mixer::Mixer(std::uint32_t outputRate) : outputRate_(outputRate) {}

void Mixer::add(MixVoice* voice) { voices_.push_back(voice); }

void Mixer::remove(MixVoice* voice) { std::erase(voices_, voice); }

void Mixer::setOutputRate(std::uint32_t rate) { outputRate_ = rate; }

void Mixer::render(std::int16_t* out, std::size_t frames) {
    std::lock_guard lock(mutex_);
    float acc[2 * chunkFrames];
    while (frames > 0) {
        const std::size_t n = std::min(frames, chunkFrames);
        std::fill_n(acc, 2 * n, 0.0f);
        for (MixVoice* voice : voices_) {
            if (voice->playing) mixVoice(*voice, acc, n);
        }
        for (std::size_t i = 0; i < 2 * n; ++i) out[i] = saturate(acc[i]);
        out += 2 * n;
        frames -= n;
    }
}

void Mixer::mixVoice(MixVoice& voice, float* acc, std::size_t frames) {
    if (voice.frames == 0) {
        voice.playing = false;
        return;
    }
    // Input frames advanced per output frame, in 32.32 fixed point. For example, an 11025 Hz voice
    // on 22050 Hz output steps half a frame each time.
    const std::uint64_t step = (static_cast<std::uint64_t>(voice.rate) << 32) / outputRate_;
    const std::uint64_t end = static_cast<std::uint64_t>(voice.frames) << 32;
    const int channels = voice.channels;
    const std::int16_t* samples = voice.samples.data();
    for (std::size_t i = 0; i < frames; ++i) {
        const std::uint32_t index = static_cast<std::uint32_t>(voice.position >> 32);
        const float fraction = static_cast<float>(voice.position & 0xFFFFFFFFu) / 4294967296.0f;
        // The frame after the last is the first when looping (no seam), the last itself when not.
        std::uint32_t next = index + 1;
        if (next == voice.frames) next = voice.looping ? 0 : index;
        float value[2];
        for (int c = 0; c < channels; ++c) {
            const float a = samples[index * channels + c];
            const float b = samples[next * channels + c];
            value[c] = a + (b - a) * fraction;
        }
        acc[2 * i] += value[0] * voice.leftGain;
        // For mono, channels - 1 is 0, so both sides take the single channel.
        acc[2 * i + 1] += value[channels - 1] * voice.rightGain;
        voice.position += step;
        if (voice.position >= end) {
            if (voice.looping) {
                voice.position %= end;
            } else {
                // A one-shot voice rewinds and stops at its end, and adds nothing to the rest of
                // this chunk.
                voice.position = 0;
                voice.playing = false;
                return;
            }
        }
    }
}
