// The sound manager on the real (dummy) audio device, with its sound thread and a real window
// that receives "WM_DSBPLAYEND".
#include "sound/sound_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "sound/sound_data.h"
#include "tests/support/riff.h"
#include "tests/support/test_window.h"

using namespace std::chrono_literals;
using testwindow::Clock;

namespace {

// 50 ms and 200 ms of sound.
const std::string shortSound = "manager_short.wav";
const std::string longSound = "manager_long.wav";

class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        riff::writeFile(shortSound, riff::wave16(riff::sine(1102, 441, 22050, 8000)));
        riff::writeFile(longSound, riff::wave16(riff::sine(4410, 441, 22050, 8000)));
        testwindow::recorded().clear();
        ASSERT_NE(window.hwnd, nullptr);
        manager.setWindow(window.hwnd);
        started = Clock::now();
        ASSERT_TRUE(manager.init());
    }

    int load(const std::string& path) {
        int id = -1;
        EXPECT_TRUE(manager.load(path.c_str(), &id));
        return id;
    }

    // Pumps the window's messages until "WM_DSBPLAYEND" arrives; its time and id.
    std::optional<testwindow::Recorded> waitForPlayEnd(std::chrono::milliseconds limit) {
        const auto end = Clock::now() + limit;
        while (Clock::now() < end) {
            window.pumpFor(5ms);
            for (const auto& m : testwindow::recorded()) {
                if (m.message == WM_DSBPLAYEND) {
                    testwindow::recorded().clear();
                    return m;
                }
            }
        }
        return std::nullopt;
    }

    int playing(int id) {
        int flag = -1;
        EXPECT_TRUE(manager.isPlaying(id, &flag));
        return flag;
    }

    testwindow::Window window;
    CSoundManager manager;
    Clock::time_point started;
};

double secondsBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

}  // namespace

TEST_F(SoundManagerTest, IdsCountFromZeroInLoadOrderAndAgainAfterReleaseAll) {
    EXPECT_EQ(load(shortSound), 0);
    EXPECT_EQ(load(longSound), 1);
    EXPECT_EQ(load(shortSound), 2);
    int id = 99;
    riff::writeFile("manager_broken.wav", riff::riffForm("WAVE", {}));
    EXPECT_FALSE(manager.load("manager_broken.wav", &id));
    EXPECT_FALSE(manager.load("manager_missing.wav", &id));
    EXPECT_EQ(id, 99);
    manager.releaseAll();
    EXPECT_FALSE(manager.play(1));
    EXPECT_EQ(load(longSound), 0);
}

TEST_F(SoundManagerTest, AFileThatDoesNotLoadIsNamedWithItsReasonOnStandardError) {
    riff::writeFile("manager_empty_form.wav", riff::riffForm("WAVE", {}));
    riff::writeFile(
        "manager_24_bit.wav",
        riff::riffForm("WAVE", riff::join({riff::chunk("fmt ", riff::format(1, 22050, 24)),
                                           riff::chunk("data", riff::Bytes(300, 0))})));
    const struct {
        const char* file;
        const char* reason;
    } cases[] = {
        {"manager_missing.wav",
         "\"manager_missing.wav\": cannot be opened: No such file or directory (the game's data is "
         "looked "
         "up in the working directory \""},
        {"manager_empty_form.wav", "\"manager_empty_form.wav\": a chunk is missing"},
        {"manager_24_bit.wav",
         "\"manager_24_bit.wav\": DirectSound cannot make or fill a buffer for it"},
    };
    for (const auto& c : cases) {
        int id = 99;
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(manager.load(c.file, &id));
        EXPECT_THAT(::testing::internal::GetCapturedStderr(),
                    ::testing::StartsWith(std::string("CSoundManager::load: ") + c.reason));
        EXPECT_EQ(id, 99);
    }
}

TEST_F(SoundManagerTest, UnknownIdsAnswerFalseAndChangeNothing) {
    const int id = load(shortSound);
    for (int unknown : {-1, id + 1, 1000}) {
        EXPECT_FALSE(manager.play(unknown));
        EXPECT_FALSE(manager.stop(unknown));
        EXPECT_FALSE(manager.setPlayMode(unknown, CSoundData::playLooping));
        int flag = 42;
        EXPECT_FALSE(manager.isPlaying(unknown, &flag));
        EXPECT_EQ(flag, 42);
    }
    EXPECT_EQ(playing(id), 0);
}

TEST(SoundManager, LoadBeforeInitAnswersFalse) {
    riff::writeFile(shortSound, riff::wave16(riff::sine(1102, 441, 22050, 8000)));
    CSoundManager manager;
    int id = -1;
    EXPECT_FALSE(manager.load(shortSound.c_str(), &id));
    // Without a window the primary buffer cannot be made, and init undoes its steps.
    EXPECT_FALSE(manager.init());
    EXPECT_FALSE(manager.load(shortSound.c_str(), &id));
}

// The first pass comes one second after init; the next one second after the previous ended.
// A sound keeps its playing flag until the pass after its end, which tells the window. The window
// hears of a pass when it next takes its messages, which on a busy machine may be late: a pass
// is never heard of before its time, and each is looked for for ten seconds.
TEST_F(SoundManagerTest, PassesMarkEndedSoundsAndTellTheWindow) {
    const int other = load(longSound);
    const int id = load(shortSound);
    ASSERT_TRUE(manager.play(id));
    window.pumpFor(400ms);  // the sound has ended
    const auto looked = Clock::now();
    const int flag = playing(id);
    if (secondsBetween(started, looked) < 0.95) {
        EXPECT_EQ(flag, 1) << "no pass yet";
    }

    const auto first = waitForPlayEnd(10s);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->wParam, static_cast<WPARAM>(id));
    EXPECT_EQ(first->lParam, 0);
    EXPECT_GE(secondsBetween(started, first->at), 1.0);
    EXPECT_EQ(playing(id), 0);
    EXPECT_EQ(playing(other), 0);

    ASSERT_TRUE(manager.play(id));
    const auto second = waitForPlayEnd(10s);
    ASSERT_TRUE(second.has_value());
    EXPECT_GE(secondsBetween(started, second->at), 2.0);
}

TEST_F(SoundManagerTest, ALoopingSoundPlaysUntilStopped) {
    const int id = load(shortSound);
    ASSERT_TRUE(manager.setPlayMode(id, CSoundData::playLooping));
    ASSERT_TRUE(manager.play(id));
    EXPECT_FALSE(waitForPlayEnd(1500ms).has_value());
    EXPECT_EQ(playing(id), 1);
    EXPECT_TRUE(manager.stop(id));
    EXPECT_EQ(playing(id), 0);
    // Stopping a stopped sound is fine too.
    EXPECT_TRUE(manager.stop(id));
}

// Torn down at any point of the sound thread's second between passes (at a pass among them),
// the manager ends at once: it does not wait out the thread's sleep, which would make most of
// these take over half a second. A busy machine may stretch a few; the median shows the wait.
TEST(SoundManager, TearDownCompletesWhateverTheSoundThreadDoes) {
    riff::writeFile(shortSound, riff::wave16(riff::sine(1102, 441, 22050, 8000)));
    testwindow::Window window;
    std::vector<double> takes;
    for (auto life : {100ms, 980ms, 1000ms, 1020ms, 300ms, 600ms, 1200ms}) {
        SCOPED_TRACE(life.count());
        auto manager = std::make_unique<CSoundManager>();
        manager->setWindow(window.hwnd);
        ASSERT_TRUE(manager->init());
        int id = -1;
        ASSERT_TRUE(manager->load(shortSound.c_str(), &id));
        ASSERT_TRUE(manager->play(id));
        std::this_thread::sleep_for(life);  // no pumping: the window's thread is busy here
        const auto before = Clock::now();
        manager.reset();
        takes.push_back(secondsBetween(before, Clock::now()));
        EXPECT_LT(takes.back(), 10.0);
    }
    std::nth_element(takes.begin(), takes.begin() + takes.size() / 2, takes.end());
    EXPECT_LT(takes[takes.size() / 2], 0.4) << "the median tear-down";
    window.pumpFor(10ms);
}
