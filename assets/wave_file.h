// RIFF WAVE encoder: 16-bit PCM, mono, with the canonical 44-byte header.
#pragma once

#include <cstdint>
#include <vector>

namespace assets {

inline constexpr int sampleRate = 22050;

// Samples in [-1, 1]; values outside are clipped.
std::vector<std::uint8_t> encodeWave(const std::vector<double>& samples);

}  // namespace assets
