// The mixer, rendered into memory: conversion of every accepted format, one-shot and looping
// play, stop and resume, volume, pan and saturation.
#include <cmath>
#include <cstdlib>

#include "dsound_fixture.h"
#include "tests/support/riff.h"

namespace {

// Identical samples, used both for expected silence and for sums whose result is the same on every
// frame.
Samples constant(int frames, std::int16_t value) { return Samples(frames, value); }

}  // namespace

// Each case writes a tenth of a second (rate/10 frames) of a 441 Hz sine in its own format, plays
// it once and compares 2200 output frames with the same sine computed at the 22050 Hz output rate.
TEST_F(DirectSoundTest, ConvertsEveryAcceptedFormatToTheOutput) {
    struct Case {
        int bits, channels, rate, tolerance;
    };
    // 8 bits lose the low byte; 11025 Hz is interpolated between its samples.
    const Case cases[] = {{16, 1, 22050, 0}, {16, 2, 22050, 0}, {8, 1, 22050, 200},
                          {8, 2, 22050, 200}, {16, 1, 11025, 140}, {16, 2, 44100, 1}};
    const double frequency = 441;
    const double amplitude = 16000;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bits << " bits, " << c.channels << " channels, " << c.rate << " Hz");
        // Right is the inverted left, so that swapped or merged channels show.
        const Samples wave = riff::sine(c.rate / 10, frequency, c.rate, amplitude);
        riff::Bytes bytes;
        for (std::int16_t s : wave) {
            for (int channel = 0; channel < c.channels; ++channel) {
                const int value = channel == 0 ? s : -s;
                if (c.bits == 8) {
                    // 8-bit PCM is unsigned with 128 as zero. For example, 16000 / 256 = 62.5,
                    // which rounds to 63 and is stored as 191.
                    bytes.push_back(static_cast<std::uint8_t>(std::lround(value / 256.0) + 128));
                } else {
                    // The cast keeps the two's-complement bits of a negative value, which are then
                    // written little-endian.
                    riff::putLe(bytes, static_cast<std::uint16_t>(value), 2);
                }
            }
        }
        IDirectSoundBuffer* buffer = makeBuffer(waveFormat(c.channels, c.rate, c.bits), bytes);
        ASSERT_NE(buffer, nullptr);
        ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
        // 2200 frames fall inside the sound at every rate: 1102 frames at 11025 Hz last about 2204
        // output frames.
        const Samples mix = render(2200);
        // The sound has a few frames left, and stopping it keeps them out of the next case's mix.
        buffer->Stop();
        int worst = 0;
        for (int i = 0; i < 2200; ++i) {
            const int expected = static_cast<int>(std::lround(amplitude * std::sin(2 * M_PI * frequency * i / 22050)));
            worst = std::max(worst, std::abs(mix[2 * i] - expected));
            // A mono source is expected in both output channels; a stereo source is expected to
            // keep its inverted right channel.
            worst = std::max(worst, std::abs(mix[2 * i + 1] - (c.channels == 2 ? -expected : expected)));
        }
        EXPECT_LE(worst, c.tolerance);
    }
}

TEST_F(DirectSoundTest, OneShotStopsAtItsEndAndRewinds) {
    // The samples rise from -15000 by 300 per frame to 14700.
    const Samples wave = ramp(100, 300);
    IDirectSoundBuffer* buffer = makeBuffer(waveFormat(1, 22050, 16), riff::samples16(wave));
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
    // 150 frames hold the 100 frames of the sound, then 50 frames of silence after it stops.
    const Samples mix = render(150);
    EXPECT_EQ(left(mix, 0, 100), wave);
    EXPECT_EQ(left(mix, 100, 50), constant(50, 0));
    // 99 is not a valid status, so a GetStatus that wrote nothing would fail the check.
    DWORD status = 99;
    ASSERT_EQ(buffer->GetStatus(&status), DS_OK);
    EXPECT_EQ(status, 0u);

    // Playing again starts from frame 0, which shows the position rewound when the sound ended.
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
    EXPECT_EQ(left(render(100), 0, 100), wave);
}

TEST_F(DirectSoundTest, LoopsWithoutASeam) {
    // 500 frames hold exactly ten cycles of 441 Hz.
    const Samples wave = riff::sine(500, 441, 22050, 20000);
    IDirectSoundBuffer* buffer = makeBuffer(waveFormat(1, 22050, 16), riff::samples16(wave));
    ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    const Samples mix = render(1600);
    // The buffer wraps every 500 frames, so 1600 frames cross the seam at frames 500, 1000 and
    // 1500.
    for (std::size_t i = 0; i < 1600; ++i) ASSERT_EQ(mix[2 * i], wave[i % 500]) << "frame " << i;
    DWORD status = 0;
    buffer->GetStatus(&status);
    EXPECT_EQ(status, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
}

TEST_F(DirectSoundTest, StopKeepsThePositionAndPlayResumesThere) {
    const Samples wave = ramp(1000, 30);
    IDirectSoundBuffer* buffer = makeBuffer(waveFormat(1, 22050, 16), riff::samples16(wave));
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
    render(300);
    ASSERT_EQ(buffer->Stop(), DS_OK);
    // A stopped buffer adds nothing to the mix while the mix goes on.
    EXPECT_EQ(left(render(100), 0, 100), constant(100, 0));
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
    // After the 300 frames rendered before Stop, play resumes at frame 300.
    EXPECT_EQ(left(render(300), 0, 300), part(wave, 300, 300));
}

TEST_F(DirectSoundTest, PlayOnAPlayingBufferChangesTheModeAndKeepsThePosition) {
    const Samples wave = ramp(1000, 30);
    IDirectSoundBuffer* buffer = makeBuffer(waveFormat(1, 22050, 16), riff::samples16(wave));
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
    render(300);
    // Play on a playing buffer switches it to looping without a restart: the 700 remaining frames
    // play, then it wraps to frame 0.
    ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    const Samples mix = render(900);
    EXPECT_EQ(left(mix, 0, 700), part(wave, 300, 700));
    EXPECT_EQ(left(mix, 700, 200), part(wave, 0, 200));
}

TEST_F(DirectSoundTest, SetCurrentPositionMovesPlayInBytes) {
    const Samples wave = ramp(1000, 30);
    IDirectSoundBuffer* buffer = makeBuffer(waveFormat(1, 22050, 16), riff::samples16(wave));
    // The position is in bytes, so 400 bytes of 16-bit mono is frame 200. 2000 bytes equals the
    // whole buffer and lies past its last byte.
    ASSERT_EQ(buffer->SetCurrentPosition(400), DS_OK);
    EXPECT_EQ(buffer->SetCurrentPosition(2000), DSERR_INVALIDPARAM);
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
    EXPECT_EQ(left(render(100), 0, 100), part(wave, 200, 100));
}

TEST_F(DirectSoundTest, SumsBuffersWithSaturation) {
    const WAVEFORMATEX format = waveFormat(1, 22050, 16);
    IDirectSoundBuffer* high1 = makeBuffer(format, riff::samples16(constant(100, 20000)));
    IDirectSoundBuffer* high2 = makeBuffer(format, riff::samples16(constant(100, 20000)));
    IDirectSoundBuffer* low = makeBuffer(format, riff::samples16(constant(100, -7000)));
    high1->Play(0, 0, 0);
    low->Play(0, 0, 0);
    // 20000 - 7000 = 13000 fits in 16 bits.
    EXPECT_EQ(left(render(10), 0, 10), constant(10, 13000));
    high2->Play(0, 0, 0);
    // 20000 + 20000 - 7000 = 33000, which saturates to 32767.
    EXPECT_EQ(left(render(10), 0, 10), constant(10, 32767));

    IDirectSoundBuffer* low2 = makeBuffer(format, riff::samples16(constant(100, -30000)));
    high1->Stop();
    high2->Stop();
    // With both high buffers stopped, -7000 - 30000 = -37000, which saturates to -32768.
    low2->Play(0, 0, 0);
    EXPECT_EQ(left(render(10), 0, 10), constant(10, -32768));
}

TEST_F(DirectSoundTest, AppliesVolumeAndPan) {
    IDirectSoundBuffer* buffer = makeBuffer(waveFormat(1, 22050, 16), riff::samples16(constant(100, 20000)));
    ASSERT_EQ(buffer->SetVolume(-600), DS_OK);  // -6 dB: about half
    LONG volume = 0;
    ASSERT_EQ(buffer->GetVolume(&volume), DS_OK);
    EXPECT_EQ(volume, -600);
    // 0 is full volume, so any positive value is refused.
    EXPECT_EQ(buffer->SetVolume(1), DSERR_INVALIDPARAM);
    buffer->Play(0, 0, DSBPLAY_LOOPING);
    Samples mix = render(1);
    // 20000 × 10^(-600/2000) ≈ 10023.7, which rounds to about 10024 on both channels.
    EXPECT_NEAR(mix[0], 10024, 2);
    EXPECT_NEAR(mix[1], 10024, 2);

    ASSERT_EQ(buffer->SetPan(DSBPAN_RIGHT), DS_OK);
    mix = render(1);
    // A pan fully to the right silences the left channel.
    EXPECT_EQ(mix[0], 0);
    EXPECT_NEAR(mix[1], 10024, 2);
    ASSERT_EQ(buffer->SetPan(-1200), DS_OK);  // -12 dB on the right
    mix = render(1);
    EXPECT_NEAR(mix[0], 10024, 2);
    // On the right the pan adds to the volume: 20000 × 10^(-1800/2000) ≈ 2518. The left keeps the
    // volume alone.
    EXPECT_NEAR(mix[1], 2518, 2);
}

// The first three formats are accepted. A tag other than PCM, 24 bits, three channels, a block
// align of 2 where stereo 16-bit needs 4, and a rate of 0 are refused.
TEST_F(DirectSoundTest, RefusesFormatsItCannotMix) {
    struct Case {
        const char* name;
        WAVEFORMATEX format;
        HRESULT result;
    };
    WAVEFORMATEX adpcm = waveFormat(1, 22050, 16);
    adpcm.wFormatTag = 2;
    WAVEFORMATEX badAlign = waveFormat(2, 22050, 16);
    badAlign.nBlockAlign = 2;
    const Case cases[] = {
        {"8-bit mono 11025", waveFormat(1, 11025, 8), DS_OK},
        {"16-bit stereo 44100", waveFormat(2, 44100, 16), DS_OK},
        {"16-bit mono 8000", waveFormat(1, 8000, 16), DS_OK},
        {"another tag", adpcm, DSERR_BADFORMAT},
        {"24-bit", waveFormat(1, 22050, 24), DSERR_BADFORMAT},
        {"3 channels", waveFormat(3, 22050, 16), DSERR_BADFORMAT},
        {"wrong block align", badAlign, DSERR_BADFORMAT},
        {"rate 0", waveFormat(1, 0, 16), DSERR_BADFORMAT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WAVEFORMATEX format = c.format;
        DSBUFFERDESC description{};
        description.dwSize = sizeof description;
        description.dwFlags = DSBCAPS_STATIC;
        description.dwBufferBytes = 1200;
        description.lpwfxFormat = &format;
        IDirectSoundBuffer* buffer = nullptr;
        EXPECT_EQ(directSound->CreateSoundBuffer(&description, &buffer, nullptr), c.result);
        // A refused format must leave no buffer behind in the out pointer.
        EXPECT_EQ(buffer != nullptr, c.result == DS_OK);
        if (buffer != nullptr) buffer->Release();
    }
}

TEST_F(DirectSoundTest, LockHandsOutTheWrappedPartSeparately) {
    const Samples wave = ramp(100, 300);
    IDirectSoundBuffer* buffer = makeBuffer(waveFormat(1, 22050, 16), riff::samples16(wave));
    LPVOID part1 = nullptr;
    LPVOID part2 = nullptr;
    DWORD bytes1 = 0;
    DWORD bytes2 = 0;
    // 100 frames make 200 bytes, so 8 bytes from offset 196 split into 4 bytes at the end and 4
    // bytes at the start.
    ASSERT_EQ(buffer->Lock(196, 8, &part1, &bytes1, &part2, &bytes2, 0), DS_OK);
    EXPECT_EQ(bytes1, 4u);
    EXPECT_EQ(bytes2, 4u);
    // A second Lock while the first is still held is refused.
    EXPECT_EQ(buffer->Lock(0, 4, &part1, &bytes1, nullptr, nullptr, 0), DSERR_INVALIDCALL);
    std::memset(part1, 0, bytes1);
    std::memset(part2, 0, bytes2);
    ASSERT_EQ(buffer->Unlock(part1, bytes1, part2, bytes2), DS_OK);
    // Offset 200 equals the buffer size, so it lies outside the buffer.
    EXPECT_EQ(buffer->Lock(200, 4, &part1, &bytes1, nullptr, nullptr, 0), DSERR_INVALIDPARAM);

    buffer->Play(0, 0, 0);
    Samples expected = wave;
    // The zeroed bytes 196 to 199 are frames 98 and 99, and bytes 0 to 3 are frames 0 and 1.
    expected[0] = expected[1] = expected[98] = expected[99] = 0;
    EXPECT_EQ(left(render(100), 0, 100), expected);
}
