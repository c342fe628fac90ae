// The sounds: canonical 16-bit mono 22050 Hz PCM waves, about -3 dBFS, of fitting length.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "data_files.h"
#include "sound/wave_file.h"

using namespace assets_test;

namespace {

// One sound: its name under sfx, the allowed length in seconds, and whether it plays as a loop.
struct SoundCase {
    const char* name;
    double minSeconds, maxSeconds;
    bool loops;
};

const SoundCase sounds[] = {
    {"expl00", 0.5, 1.6, false},     {"expl01", 0.5, 1.6, false},       {"homing", 0.2, 2.0, true},
    {"ow", 0.15, 0.7, false},        {"death", 0.5, 1.6, false},        {"powerspawn", 0.85, 0.95, false},
    {"powerpickup", 0.1, 0.5, false}, {"bombarrhea", 0.3, 1.0, false},  {"slowdown", 0.3, 1.0, false},
    {"slowbombs", 0.3, 1.0, false},  {"frailty", 0.3, 1.0, false},      {"shrink", 0.3, 1.0, false},
    {"constipation", 0.3, 1.0, false},
};

std::vector<int> samplesOf(const std::vector<std::uint8_t>& b) {
    std::vector<int> s;
    // Reads signed 16-bit samples starting at byte 44, right after the canonical header. An odd
    // last byte is skipped.
    for (std::size_t i = 44; i + 1 < b.size(); i += 2) s.push_back(static_cast<std::int16_t>(u16At(b, i)));
    return s;
}

}  // namespace

TEST(Sounds, EveryFileIsCanonicalPcmAtAboutMinusThreeDecibels) {
    for (const SoundCase& c : sounds) {
        SCOPED_TRACE(c.name);
        const auto b = readBytes(runPath(std::string("sfx/") + c.name + ".wav"));
        ASSERT_GE(b.size(), 46u);
        EXPECT_EQ(tagAt(b, 0), "RIFF");
        // The RIFF size counts everything after its own 8 bytes, and the data size at 40 counts
        // everything after the 44-byte header.
        EXPECT_EQ(u32At(b, 4), b.size() - 8);
        EXPECT_EQ(tagAt(b, 8), "WAVE");
        EXPECT_EQ(tagAt(b, 12), "fmt ");
        EXPECT_EQ(u32At(b, 16), 16u);
        EXPECT_EQ(u16At(b, 20), 1);  // PCM
        EXPECT_EQ(u16At(b, 22), 1);  // mono
        EXPECT_EQ(u32At(b, 24), 22050u);
        // Byte rate 22050 × 1 channel × 2 bytes = 44100, and block align 2.
        EXPECT_EQ(u32At(b, 28), 44100u);
        EXPECT_EQ(u16At(b, 32), 2);
        EXPECT_EQ(u16At(b, 34), 16);
        EXPECT_EQ(tagAt(b, 36), "data");
        EXPECT_EQ(u32At(b, 40), b.size() - 44);

        const auto s = samplesOf(b);
        // For example, 19845 samples are 0.9 s, inside powerspawn's range of 0.85 to 0.95.
        const double seconds = s.size() / 22050.0;
        EXPECT_GE(seconds, c.minSeconds);
        EXPECT_LE(seconds, c.maxSeconds);
        int peak = 0;
        for (int v : s) peak = std::max(peak, std::abs(v));
        // Peak relative to full scale: a peak of 23197 gives about -3.0 dB, and the window allows
        // -4 to -2.
        const double peakDb = 20.0 * std::log10(peak / 32767.0);
        EXPECT_GT(peakDb, -4.0);
        EXPECT_LT(peakDb, -2.0);
        if (!c.loops) {
            // Short fades: silent at both ends, no click.
            EXPECT_LT(std::abs(s.front()), 300);
            EXPECT_LT(std::abs(s.back()), 300);
        }
    }
}

TEST(Sounds, HomingLoopHasNoSeam) {
    const auto s = samplesOf(readBytes(runPath("sfx/homing.wav")));
    ASSERT_GT(s.size(), 2u);
    // The jump from the last sample back to the first is no bigger than the steps inside.
    int largestStep = 0;
    for (std::size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
    // Compares the wrap-around jump with the largest step inside the sound, so the loop may jump
    // no further than it already steps.
    EXPECT_LE(std::abs(s.front() - s.back()), largestStep);
}

TEST(Sounds, EveryFileLoadsThroughTheGamesWaveReader) {
    for (const SoundCase& c : sounds) {
        SCOPED_TRACE(c.name);
        const std::string path = runPath(std::string("sfx/") + c.name + ".wav");
        UINT size = 0;
        WAVEFORMATEX* format = nullptr;
        BYTE* data = nullptr;
        // Zero from loadWaveFile means success. The out-parameters then point to the format and
        // the data.
        ASSERT_EQ(loadWaveFile(path.c_str(), &size, &format, &data), 0);
        EXPECT_EQ(format->wFormatTag, 1);
        EXPECT_EQ(format->nChannels, 1);
        EXPECT_EQ(format->nSamplesPerSec, 22050u);
        EXPECT_EQ(format->wBitsPerSample, 16);
        const auto file = readBytes(path);
        ASSERT_EQ(size, file.size() - 44);
        // The reader's data must equal the file's bytes after the 44-byte header, byte for byte.
        EXPECT_TRUE(std::equal(data, data + size, file.begin() + 44));
        // Releases both buffers the reader returned, once in every pass of the loop.
        VirtualFree(format, 0, MEM_RELEASE);
        VirtualFree(data, 0, MEM_RELEASE);
    }
}
