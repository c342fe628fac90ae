/*
 * Serialises samples as a mono 16-bit PCM WAVE: a 44-byte RIFF header written field by field
 * through ByteWriter, then one 16-bit sample each.
 */
#include "wave_file.h"

#include <cmath>

#include "byte_writer.h"

namespace assets {

std::vector<std::uint8_t> encodeWave(const std::vector<double>& samples) {
    constexpr std::uint16_t pcm = 1, channels = 1, bitsPerSample = 16;
    constexpr std::uint16_t blockAlign = channels * bitsPerSample / 8;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * blockAlign);
    ByteWriter out;
    out.tag("RIFF");
    // 36 covers "WAVE", the 24-byte fmt chunk and the 8-byte data header; 22050 samples give 44100
    // data bytes and 44136 here.
    out.u32(36 + dataBytes);
    out.tag("WAVE");
    out.tag("fmt ");
    out.u32(16);
    out.u16(pcm);
    out.u16(channels);
    out.u32(sampleRate);
    out.u32(sampleRate * blockAlign);
    out.u16(blockAlign);
    out.u16(bitsPerSample);
    out.tag("data");
    out.u32(dataBytes);
    for (double s : samples) {
        // Clipped, then scaled by 32767, so -1 becomes -32767, never -32768.
        const double clipped = s > 1.0 ? 1.0 : (s < -1.0 ? -1.0 : s);
        out.i16(static_cast<std::int16_t>(std::lround(clipped * 32767.0)));
    }
    return out.data();
}

}  // namespace assets
