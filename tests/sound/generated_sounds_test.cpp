// The game's own sound files, as the data generator wrote them into the run directory, loaded by
// the sound table and played through a real SDL audio device whose output the disk driver
// captures.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "sound/sound_manager.h"
#include "sound/sound_system.h"
#include "tests/support/test_window.h"

using namespace std::chrono_literals;

TEST(GeneratedSounds, EverySoundLoadsAndPlaysThroughTheDevice) {
    const std::filesystem::path capture = std::filesystem::absolute("generated_sounds.raw");
    ASSERT_EQ(setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1), 0);
    const char* runDir = std::getenv("PYRELLE_RUN_DIR");
    ASSERT_NE(runDir, nullptr);
    std::filesystem::current_path(runDir);
    testwindow::Window window;
    {
        SoundSystem sounds(window.hwnd);
        testwindow::recorded().clear();
        sounds.playExplosion();
        sounds.playOw();
        sounds.playDeath();
        sounds.playPowerSpawn();
        sounds.playPowerPickup();
        sounds.playBombarrhea();
        sounds.playSlowdown();
        sounds.playSlowbombs();
        sounds.playFrailty();
        sounds.playShrink();
        sounds.playConstipation();
        int loop = sounds.startLoop();
        EXPECT_EQ(loop, 0);

        // Every one-shot sound ends and is reported; the looping one plays on.
        const std::set<WPARAM> expected = {9, 11, 12, 15, 17, 18, 19, 20, 21, 22};
        std::set<WPARAM> ended;
        const auto end = testwindow::Clock::now() + 8s;
        while (testwindow::Clock::now() < end && ended.size() < expected.size() + 1) {
            window.pumpFor(10ms);
            for (const auto& m : testwindow::recorded()) {
                if (m.message == WM_DSBPLAYEND) ended.insert(m.wParam);
            }
            testwindow::recorded().clear();
        }
        ASSERT_EQ(ended.size(), expected.size() + 1);
        EXPECT_LE(*ended.begin(), 3u);  // an explosion
        ended.erase(ended.begin());
        EXPECT_EQ(ended, expected);
        sounds.stopLoop(&loop);
    }

    // The device's output carries the sounds, below full scale.
    std::ifstream file(capture, std::ios::binary);
    const std::vector<char> raw{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    int peak = 0;
    for (std::size_t i = 0; i + 1 < raw.size(); i += 2) {
        const int sample = static_cast<std::int16_t>(static_cast<std::uint8_t>(raw[i]) |
                                                     static_cast<std::uint8_t>(raw[i + 1]) << 8);
        peak = std::max(peak, std::abs(sample));
    }
    EXPECT_GT(peak, 3000);
}
