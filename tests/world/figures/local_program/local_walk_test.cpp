// pyrelle-local under a real X display: holding the right arrow key walks the first figure, which
// the view follows, so the map slides under it while the key is held and rests otherwise.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/programs/own_network.h"
#include "tests/programs/program_process.h"
#include "tests/programs/screen.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A flat 12 by 12 meadow with two spawn points, nothing on it that moves by itself.
std::string meadow() {
    std::ostringstream map;
    map << "12 12\n";
    for (int row = 0; row < 12; ++row) {
        for (int col = 0; col < 12; ++col) {
            const bool spawn = row == 5 && (col == 2 || col == 7);
            map << "0 0 0 " << (spawn ? "S" : "-") << " 0 ";
        }
        map << "\n";
    }
    return map.str();
}

// The lower part of the screen, below the figures and the status panels.
std::vector<std::uint32_t> lowerScreen(const Shot& shot) {
    if (shot.width != 800 || shot.height != 600) return {};
    return {shot.pixels.begin() + 400 * 800, shot.pixels.end()};
}

// How long the screen may take to show what the test waits for: under the thread sanitizer on a
// busy machine a frame, and a screen shot of it, can each take seconds.
constexpr auto screenLimit = 180s;

// The lower screen once two shots a little apart agree and show the map, or the last shot when it
// has not come to rest within the limit: a program slowed down by a busy machine may take a while
// to draw its first frame (the window is black until then) and to settle.
std::vector<std::uint32_t> settledLowerScreen(const std::string& window) {
    const auto deadline = std::chrono::steady_clock::now() + screenLimit;
    std::vector<std::uint32_t> last = lowerScreen(shoot(window));
    while (std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(300ms);
        std::vector<std::uint32_t> now = lowerScreen(shoot(window));
        const bool drawn =
            std::any_of(now.begin(), now.end(), [](std::uint32_t p) { return p != 0; });
        if (drawn && now == last) return now;
        last = std::move(now);
    }
    return last;
}

// Whether the lower screen shows something else than the shot within the limit.
bool lowerScreenChanges(const std::string& window, const std::vector<std::uint32_t>& from) {
    const auto deadline = std::chrono::steady_clock::now() + screenLimit;
    while (std::chrono::steady_clock::now() < deadline) {
        const std::vector<std::uint32_t> now = lowerScreen(shoot(window));
        if (!now.empty() && now != from) return true;
        std::this_thread::sleep_for(100ms);
    }
    return false;
}

TEST(LocalProgram, AHeldArrowKeyWalksTheFirstFigure) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
    if (const std::string& failure = enterOwnNetwork(); !failure.empty()) GTEST_SKIP() << failure;
    const fs::path directory =
        fs::temp_directory_path() / ("pyrelle_local_walk_" + std::to_string(getpid()));
    fs::create_directories(directory / "maps");
    for (const char* data : {"grfx", "sfx"}) {
        fs::create_directory_symlink(fs::path(PYRELLE_PROGRAM_DIR) / data, directory / data);
    }
    fs::copy_file(fs::path(PYRELLE_PROGRAM_DIR) / "pyrelle.cfg", directory / "pyrelle.cfg");
    std::ofstream(directory / "maps" / "map0.map") << meadow();

    ProgramRun run =
        startProgram(std::string(PYRELLE_PROGRAM_DIR) + "/pyrelle-local", directory.string(),
                     {{"SDL_VIDEODRIVER", "x11"}, {"SDL_AUDIODRIVER", "dummy"}});
    std::optional<std::string> window = windowOf(run.pid, 60s);
    ASSERT_TRUE(window.has_value()) << readFile(run.stderrPath);

    const auto standing = settledLowerScreen(*window);
    ASSERT_FALSE(standing.empty());
    EXPECT_EQ(settledLowerScreen(*window), standing) << "the view moved with no key held";

    // The key stays down until the view has moved, however long a busy machine takes for it.
    commandOutput("timeout 20 xdotool windowfocus --sync " + *window +
                  " keydown Right 2>/dev/null");
    const bool moved = lowerScreenChanges(*window, standing);
    commandOutput("timeout 20 xdotool keyup Right 2>/dev/null");
    EXPECT_TRUE(moved) << "the view did not follow a walk";
    const auto walked = settledLowerScreen(*window);
    EXPECT_NE(walked, standing) << "the view did not follow a walk";
    EXPECT_EQ(settledLowerScreen(*window), walked) << "the figure walked on after the release";

    // Escape is held until the program ends: a busy program may miss a short press.
    std::optional<int> exitCode = quitWithEscape(*window, run, 120s);
    ASSERT_TRUE(exitCode.has_value());
    EXPECT_EQ(*exitCode, 0);
    EXPECT_EQ(readFile(run.stderrPath), "");

    // Two figures: two trace lines per step, until the end destroys the first figure.
    std::istringstream trace(readFile((directory / "OUTCHAR.txt").string()));
    int lines = 0;
    for (std::string line; std::getline(trace, line);) ++lines;
    EXPECT_GT(lines, 0);
    EXPECT_EQ(lines % 2, 0);
    fs::remove_all(directory);
}

}  // namespace
