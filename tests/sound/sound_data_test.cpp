// One sound's buffer on a DirectSound object whose mix the test renders itself.
#include "sound/sound_data.h"
#include "sound/wave_file.h"
#include "tests/platform/dsound/dsound_fixture.h"
#include "tests/support/riff.h"

namespace {

// Each test fills its own CSoundData from a WAV file written just before, on the fixture's
// DirectSound object, and reads the result back from the rendered mix.
class SoundDataTest : public DirectSoundTest {
protected:
    // A sound with its buffer, holding the samples as 16-bit mono at 22050 Hz.
    void loadSound(const Samples& samples) {
        riff::writeFile("sound_data.wav", riff::wave16(samples));
        UINT size = 0;
        WAVEFORMATEX* format = nullptr;
        BYTE* data = nullptr;
        ASSERT_EQ(loadWaveFile("sound_data.wav", &size, &format, &data), 0);
        // Data must be set before createBuffer: a CSoundData without data gets no buffer, as
        // WithoutBufferOrBlocksNothingPlays checks.
        ASSERT_TRUE(sound.setData(data, format, size));
        ASSERT_TRUE(sound.createBuffer(directSound));
        ASSERT_TRUE(sound.isReady());
    }

    CSoundData sound;
};

}  // namespace

TEST_F(SoundDataTest, PlayRestartsAPlayingSoundFromItsBeginning) {
    const Samples wave = ramp(1000);
    loadSound(wave);
    ASSERT_EQ(sound.play(), S_OK);
    EXPECT_TRUE(sound.isPlaying());
    render(300);
    // This is the second play after 300 frames, so the next 100 frames match the wave's frames
    // 0-99, not 300-399.
    ASSERT_EQ(sound.play(), S_OK);
    EXPECT_EQ(left(render(100), 0, 100), part(wave, 0, 100));
}

TEST_F(SoundDataTest, SetPlayModeOnAPlayingSoundLoopsFromWhereItIs) {
    const Samples wave = ramp(1000);
    loadSound(wave);
    ASSERT_EQ(sound.play(), S_OK);
    render(300);
    // Frames 0-299 have played, so the next 900 are frames 300-999 (700 frames) and then wrap to
    // frames 0-199.
    sound.setPlayMode(CSoundData::playLooping);
    const Samples mix = render(900);
    EXPECT_EQ(left(mix, 0, 700), part(wave, 300, 700));
    EXPECT_EQ(left(mix, 700, 200), part(wave, 0, 200));
}

TEST_F(SoundDataTest, SetPlayModeOnAStoppedSoundOnlyStoresTheMode) {
    const Samples wave = ramp(1000);
    loadSound(wave);
    // Nothing is playing yet, so the first 10 frames are silent. After play, 1200 frames are the
    // whole 1000-frame wave plus a wrap to frames 0-199.
    sound.setPlayMode(CSoundData::playLooping);
    EXPECT_EQ(left(render(10), 0, 10), Samples(10, 0));
    ASSERT_EQ(sound.play(), S_OK);
    EXPECT_EQ(left(render(1200), 1000, 200), part(wave, 0, 200));
    DWORD status = 0;
    ASSERT_EQ(sound.getStatus(&status), DS_OK);
    EXPECT_EQ(status & DSBSTATUS_PLAYING, DSBSTATUS_PLAYING);
}

TEST_F(SoundDataTest, StopSilencesAndClearsTheFlag) {
    loadSound(ramp(1000));
    // Stopping a sound that was never started still answers S_OK.
    EXPECT_EQ(sound.stop(), S_OK);  // never started
    ASSERT_EQ(sound.play(), S_OK);
    render(100);
    EXPECT_EQ(sound.stop(), S_OK);
    EXPECT_FALSE(sound.isPlaying());
    EXPECT_EQ(left(render(50), 0, 50), Samples(50, 0));
}

TEST_F(SoundDataTest, WithoutBufferOrBlocksNothingPlays) {
    CSoundData empty;
    DWORD status = 0;
    EXPECT_FALSE(empty.isReady());
    EXPECT_EQ(empty.play(), E_FAIL);
    EXPECT_EQ(empty.stop(), E_FAIL);
    EXPECT_EQ(empty.getStatus(&status), E_FAIL);
    EXPECT_FALSE(empty.createBuffer(directSound));
    EXPECT_FALSE(empty.restore());
    EXPECT_FALSE(empty.fadeInStep());

    loadSound(ramp(100));
    // The second createBuffer fails but leaves the sound ready.
    EXPECT_FALSE(sound.createBuffer(directSound));  // it has one already
    EXPECT_TRUE(sound.isReady());
}

TEST_F(SoundDataTest, FadeStepsMoveTheVolumeOnlyWhilePlayingAndStayInRange) {
    loadSound(Samples(1000, 20000));
    sound.setPlayMode(CSoundData::playLooping);
    // It answers true while stopped, and the first rendered frame is still at full scale.
    EXPECT_TRUE(sound.fadeOutStep());  // not playing: nothing changes
    ASSERT_EQ(sound.play(), S_OK);
    EXPECT_EQ(render(1)[0], 20000);

    // Each step moves 2 dB. Twenty-five steps would be -50 dB, but the level stops at -40 dB:
    // 20000 × 10^(-2) = 200. One step up gives -38 dB, about 251.
    for (int i = 0; i < 25; ++i) ASSERT_TRUE(sound.fadeOutStep());
    EXPECT_NEAR(render(1)[0], 200, 1);  // -40 dB, no lower
    ASSERT_TRUE(sound.fadeInStep());
    EXPECT_NEAR(render(1)[0], 251, 1);  // -38 dB
    // From -38 dB, 25 steps up would be +12 dB, but the level stops at 0 dB, which is the sample's
    // own 20000.
    for (int i = 0; i < 25; ++i) ASSERT_TRUE(sound.fadeInStep());
    EXPECT_EQ(render(1)[0], 20000);  // full volume, no higher
}

TEST_F(SoundDataTest, RestoreRefillsTheBufferAndKeepsItPlaying) {
    const Samples wave = ramp(1000);
    loadSound(wave);
    ASSERT_EQ(sound.play(), S_OK);
    render(100);
    ASSERT_TRUE(sound.restore());
    // Frames 0-99 had played, so the mix goes on at frame 100: restore keeps the play position as
    // well as playback.
    EXPECT_EQ(left(render(100), 0, 100), part(wave, 100, 100));
}
