// Building RIFF WAVE files byte by byte for tests, including broken ones.
#pragma once

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace riff {

using Bytes = std::vector<std::uint8_t>;

inline void putLe(Bytes& out, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

inline Bytes id(const char* fourcc) { return Bytes(fourcc, fourcc + 4); }

inline Bytes join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

// A chunk with its body, padded to an even length; declaredSize (when not -1) replaces the size
// field, for chunks that claim more or fewer bytes than they have.
inline Bytes chunk(const char* fourcc, const Bytes& body, long long declaredSize = -1) {
    Bytes out = id(fourcc);
    putLe(out, declaredSize < 0 ? static_cast<std::uint32_t>(body.size())
                                : static_cast<std::uint32_t>(declaredSize),
          4);
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() % 2) out.push_back(0);
    return out;
}

// The 16 bytes of a PCM format (or of another tag with the same fields).
inline Bytes format(int channels, int rate, int bits, int tag = 1) {
    Bytes out;
    const int align = channels * bits / 8;
    putLe(out, tag, 2);
    putLe(out, channels, 2);
    putLe(out, rate, 4);
    putLe(out, rate * align, 4);
    putLe(out, align, 2);
    putLe(out, bits, 2);
    return out;
}

inline Bytes riffForm(const char* type, const Bytes& chunks) {
    return chunk("RIFF", join({id(type), chunks}));
}

inline Bytes samples16(const std::vector<std::int16_t>& samples) {
    Bytes out;
    for (std::int16_t s : samples) putLe(out, static_cast<std::uint16_t>(s), 2);
    return out;
}

// A canonical 16-bit PCM file of the samples (interleaved when stereo).
inline Bytes wave16(const std::vector<std::int16_t>& samples, int channels = 1, int rate = 22050) {
    return riffForm("WAVE", join({chunk("fmt ", format(channels, rate, 16)),
                                  chunk("data", samples16(samples))}));
}

// frames samples of a sine of the frequency at the rate, with the amplitude.
inline std::vector<std::int16_t> sine(int frames, double frequency, int rate, double amplitude) {
    std::vector<std::int16_t> out(frames);
    for (int i = 0; i < frames; ++i) {
        out[i] = static_cast<std::int16_t>(std::lround(amplitude * std::sin(2 * M_PI * frequency * i / rate)));
    }
    return out;
}

inline void writeFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace riff
