// Full screen as a player sees it on a display wider than the picture (1280 x 720), with a window
// manager and without one, entered at start-up ("fullscreen=1") and by F1: the window covers the
// display, the whole picture shows scaled to its height with its shape kept (black bars left and
// right), and leaving full screen gives back an 800 x 600 window. Each case runs on a virtual
// display of its own, so that its window manager meets no other test's windows; the local
// program binds no port.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "player_screen.h"
#include "tests/programs/game_directory.h"
#include "tests/programs/program_process.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int kDisplayWidth = 1280;
constexpr int kDisplayHeight = 720;
// The 800 x 600 picture scaled to the display's height: 960 x 720, centred.
constexpr int kPictureLeft = 160;
constexpr int kPictureRight = 1120;

// An Xvfb of its own, made the display of this process and of what it starts; ends with the
// object.
class PrivateDisplay {
public:
    PrivateDisplay() {
        if (commandOutput("command -v Xvfb").empty()) return;
        int ready[2];
        if (pipe(ready) != 0) return;
        // One Xvfb start at a time, as tests/with_display takes them: servers that start together
        // share a cached keymap file that one may read half-written. The server does not inherit
        // the lock.
        const int startLock =
            open("/tmp/pyrelle-xvfb-start.lock", O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        if (startLock >= 0) flock(startLock, LOCK_EX);
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            const std::string fd = std::to_string(ready[1]);
            const std::string screen =
                std::to_string(kDisplayWidth) + "x" + std::to_string(kDisplayHeight) + "x24";
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
                   "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(ready[1]);
        // Xvfb writes its display number once it accepts clients.
        std::string number;
        char byte;
        for (;;) {
            const ssize_t got = read(ready[0], &byte, 1);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0 || byte == '\n') break;
            number += byte;
        }
        close(ready[0]);
        if (startLock >= 0) close(startLock);
        if (!number.empty()) name_ = ":" + number;
        if (!name_.empty()) setenv("DISPLAY", name_.c_str(), 1);
    }
    ~PrivateDisplay() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;
    bool running() const { return !name_.empty(); }

private:
    pid_t pid_ = -1;
    std::string name_;
};

bool black(std::uint32_t colour) {
    return (colour >> 16 & 0xFF) < 8 && (colour >> 8 & 0xFF) < 8 && (colour & 0xFF) < 8;
}

// What is wrong with the display's picture, or "" when it shows the whole game picture scaled
// into the middle with black bars beside it. The game's background is dark red and its map
// green, so every corner of the picture has colour, where a cropped or misplaced picture leaves
// the display's black.
std::string fullScreenFault(const Shot& shot) {
    if (shot.width != kDisplayWidth || shot.height != kDisplayHeight) return "no shot";
    for (int y = 0; y < shot.height; y += 4) {
        for (int x = 0; x < shot.width; x += 4) {
            if ((x < kPictureLeft - 1 || x > kPictureRight) && !black(shot.at(x, y))) {
                return "colour in the bars at " + std::to_string(x) + "," + std::to_string(y);
            }
        }
    }
    const int corners[4][2] = {{kPictureLeft + 4, 4},
                               {kPictureRight - 12, 4},
                               {kPictureLeft + 4, kDisplayHeight - 12},
                               {kPictureRight - 12, kDisplayHeight - 12}};
    for (const auto& [left, top] : corners) {
        int coloured = 0;
        for (int y = top; y < top + 8; ++y)
            for (int x = left; x < left + 8; ++x) coloured += black(shot.at(x, y)) ? 0 : 1;
        if (coloured < 48) {
            return "no picture at " + std::to_string(left) + "," + std::to_string(top);
        }
    }
    return "";
}

struct Case {
    const char* name;
    bool windowManager;
    bool startInFullScreen;
};

class FullScreenTest : public ::testing::TestWithParam<Case> {
protected:
    void TearDown() override {
        killRemaining(started_);
        if (!directory_.empty()) fs::remove_all(directory_);
    }
    std::vector<ProgramRun> started_;
    fs::path directory_;
};

TEST_P(FullScreenTest, CoversTheDisplayWithTheWholePictureAndGivesBackTheWindow) {
    const Case& c = GetParam();
    PrivateDisplay display;
    if (!display.running()) GTEST_SKIP() << "no Xvfb to make a display of its own";
    std::optional<WindowManager> manager;
    if (c.windowManager) {
        manager.emplace();
        if (!manager->running()) GTEST_SKIP() << "no window manager (evilwm)";
    }
    directory_ = fs::temp_directory_path() /
                 ("pyrelle_full_screen_" + std::to_string(getpid()) + "_" + c.name);
    prepareGameDirectory(directory_, PYRELLE_PROGRAM_DIR,
                         {{0, flatMap(6, 3, {{1, 1, 'S'}, {4, 1, 'S'}})}},
                         c.startInFullScreen ? "fullscreen=1\n" : "fullscreen=0\n");
    const ProgramRun run =
        startProgram(std::string(PYRELLE_PROGRAM_DIR) + "/pyrelle-local", directory_.string(),
                     {{"SDL_VIDEODRIVER", "x11"}, {"SDL_AUDIODRIVER", "dummy"}});
    started_.push_back(run);
    const std::optional<std::string> found = windowOf(run.pid, 60s);
    ASSERT_TRUE(found.has_value()) << readFile(run.stderrPath);
    const std::string window = *found;
    const std::string full =
        "0,0 " + std::to_string(kDisplayWidth) + "x" + std::to_string(kDisplayHeight);

    std::string windowed;
    if (!c.startInFullScreen) {
        ASSERT_TRUE(
            waitFor([&] { return geometryOf(window).find(" 800x600") != std::string::npos; }, 60s))
            << geometryOf(window);
        windowed = geometryOf(window);
        // Keys count once the game draws its figures.
        ASSERT_TRUE(waitFor([&] { return suitColoursShown(shoot(window)) >= 2; }, 60s));
    }
    // Each key is held until its outcome shows: a press shorter than one of a busy program's
    // passes would go unseen, and a held F1 switches only once.
    const auto covers = [&] { return geometryOf(window) == full; };
    if (c.startInFullScreen)
        EXPECT_TRUE(waitFor(covers, 60s)) << geometryOf(window);
    else
        EXPECT_TRUE(holdKeyUntil(window, "F1", covers, 60s)) << geometryOf(window);
    std::string fault;
    EXPECT_TRUE(waitFor(
        [&] {
            fault = fullScreenFault(shoot("root"));
            return fault.empty();
        },
        60s))
        << fault << "; " << keepShot("root", std::string("full_screen_") + c.name);
    EXPECT_GE(suitColoursShown(shoot("root")), 2) << "both figures in sight";

    EXPECT_TRUE(holdKeyUntil(
        window, "F1",
        [&] {
            const std::string now = geometryOf(window);
            return windowed.empty() ? now.find(" 800x600") != std::string::npos : now == windowed;
        },
        60s))
        << geometryOf(window) << " after full screen, " << windowed << " before";

    EXPECT_EQ(quitWithEscape(window, run, 60s).value_or(-1), 0) << readFile(run.stderrPath);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutAWindowManager, FullScreenTest,
                         ::testing::Values(Case{"start_up_with_window_manager", true, true},
                                           Case{"start_up_without_window_manager", false, true},
                                           Case{"f1_with_window_manager", true, false},
                                           Case{"f1_without_window_manager", false, false}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
