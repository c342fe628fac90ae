// The game's sound table over small sound files made here, on the real (dummy) audio device. The
// window that it is handed records its messages, so the ids of the sounds that the sound thread
// reports ended ("WM_DSBPLAYEND") show which sounds were played.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "framework/tez_exception.h"
#include "sound/sound_manager.h"
#include "sound/sound_system.h"
#include "tests/support/riff.h"
#include "tests/support/test_window.h"

using namespace std::chrono_literals;

namespace {

const char* const fileNames[] = {"expl00",   "expl01",     "homing",      "ow",
                                 "death",    "powerspawn", "powerpickup", "bombarrhea",
                                 "slowdown", "slowbombs",  "frailty",     "shrink",
                                 "constipation"};

class SoundSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Every file 50 ms of sound.
        std::filesystem::remove_all("sfx");
        std::filesystem::create_directory("sfx");
        for (const char* name : fileNames) {
            riff::writeFile(std::string("sfx/") + name + ".wav",
                            riff::wave16(riff::sine(1102, 441, 22050, 8000)));
        }
        ASSERT_NE(window.hwnd, nullptr);
        testwindow::recorded().clear();
    }

    // The game's message when the sound table cannot start; "" when it starts.
    std::string startUpMessage() {
        try {
            SoundSystem sounds(window.hwnd);
        } catch (const TezException& exception) {
            return exception.getMessage();
        }
        return "";
    }

    // The ids that the next pass of the sound thread reports ended.
    std::set<WPARAM> idsEndedAtNextPass() {
        std::set<WPARAM> ids;
        const auto end = testwindow::Clock::now() + 3s;
        while (ids.empty() && testwindow::Clock::now() < end) {
            window.pumpFor(5ms);
            for (const auto& m : testwindow::recorded()) {
                if (m.message == WM_DSBPLAYEND) ids.insert(m.wParam);
            }
        }
        // The pass sends all of its messages at once.
        window.pumpFor(50ms);
        for (const auto& m : testwindow::recorded()) {
            if (m.message == WM_DSBPLAYEND) ids.insert(m.wParam);
        }
        testwindow::recorded().clear();
        return ids;
    }

    testwindow::Window window;
};

}  // namespace

// Which copy each operation plays shows in the ids: the load order gives explosions 0-3, homing
// 4-8, ow 9-10, death 11, power-up spawn 12-14, pick-up 15-16, then bombarrhea, slowdown,
// slowbombs, frailty, shrink and constipation at 17-22 and again at 23-28.
TEST_F(SoundSystemTest, EachOperationPlaysItsFirstIdleCopy) {
    SoundSystem sounds(window.hwnd);
    sounds.playOw();
    sounds.playDeath();
    sounds.playPowerSpawn();
    sounds.playPowerSpawn();
    sounds.playPowerPickup();
    sounds.playSlowdown();
    sounds.playShrink();
    sounds.playShrink();
    EXPECT_EQ(idsEndedAtNextPass(), (std::set<WPARAM>{9, 11, 12, 13, 15, 18, 21, 27}));

    sounds.playOw();
    sounds.playBombarrhea();
    sounds.playSlowbombs();
    sounds.playSlowbombs();
    sounds.playFrailty();
    sounds.playConstipation();
    sounds.playConstipation();
    EXPECT_EQ(idsEndedAtNextPass(), (std::set<WPARAM>{10, 17, 19, 20, 22, 25, 28}));

    sounds.playOw();
    EXPECT_TRUE(sounds.playExplosion());
    const std::set<WPARAM> ended = idsEndedAtNextPass();
    ASSERT_EQ(ended.size(), 2u);
    EXPECT_LE(*ended.begin(), 3u);  // one of the explosions
    EXPECT_EQ(*ended.rbegin(), 9u);  // the ow copies take turns
}

// Copies still flagged as playing (until the pass after their end) are busy: a fourth spawn sound
// and a third pick-up sound within one second stay silent.
TEST_F(SoundSystemTest, BusyPoolsPlayNothingMore) {
    SoundSystem sounds(window.hwnd);
    for (int i = 0; i < 4; ++i) sounds.playPowerSpawn();
    for (int i = 0; i < 3; ++i) sounds.playPowerPickup();
    EXPECT_EQ(idsEndedAtNextPass(), (std::set<WPARAM>{12, 13, 14, 15, 16}));
}

TEST_F(SoundSystemTest, HandsOutFiveLoopHandles) {
    SoundSystem sounds(window.hwnd);
    int handles[6];
    for (int i = 0; i < 6; ++i) handles[i] = sounds.startLoop();
    EXPECT_EQ(std::vector<int>(handles, handles + 6), (std::vector<int>{0, 1, 2, 3, 4, -1}));
    EXPECT_FALSE(SoundSystem::isValidLoopHandle(handles[5]));
    EXPECT_TRUE(SoundSystem::isValidLoopHandle(handles[0]));

    // Looping sounds never end by themselves; stopping frees the handle's slot.
    sounds.stopLoop(&handles[2]);
    EXPECT_EQ(handles[2], -1);
    EXPECT_EQ(sounds.startLoop(), 2);

    for (int bad : {-1, 5, 17}) {
        int handle = bad;
        sounds.stopLoop(&handle);
        EXPECT_EQ(handle, -1);
    }
    EXPECT_EQ(sounds.startLoop(), -1);
    EXPECT_TRUE(idsEndedAtNextPass().empty());
}

TEST_F(SoundSystemTest, AMissingFileEndsStartUpWithItsName) {
    for (const char* name : {"expl00", "homing", "death", "constipation"}) {
        const std::string path = std::string("sfx/") + name + ".wav";
        std::filesystem::rename(path, "missing.wav");
        EXPECT_EQ(startUpMessage(), "SoundSystem: Could not load " + path);
        std::filesystem::rename("missing.wav", path);
    }
}

TEST_F(SoundSystemTest, WithoutASoundDeviceStartUpGoesOnSilentlyAndSaysSoOnce) {
    const std::string driver = std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(startUpMessage(), "");
    EXPECT_EQ(startUpMessage(), "");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("silent device"), std::string::npos) << said;
    EXPECT_EQ(said.find("silent device"), said.rfind("silent device")) << said;
    setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
    EXPECT_EQ(startUpMessage(), "");
}
