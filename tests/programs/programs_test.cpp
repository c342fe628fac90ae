#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "game_directory.h"
#include "program_process.h"
#include "screen.h"
#include "tests/support/image_bombs.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const char* const programs[] = {"pyrelle-local", "pyrelle-server", "pyrelle-client"};

std::string programPath(const std::string& name) {
    return std::string(PYRELLE_PROGRAM_DIR) + "/" + name;
}

// Runs each program headless in the directory and expects it to end with status 1, having shown
// exactly the one error box.
void expectEachProgramFailsWith(const fs::path& directory, const std::string& errors) {
    for (const char* program : programs) {
        ProgramRun run = startProgram(programPath(program), directory.string(),
                                      {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}});
        std::optional<int> exitCode = waitForExit(run, 20s);
        ASSERT_TRUE(exitCode.has_value()) << program << " did not end";
        EXPECT_EQ(*exitCode, 1) << program;
        EXPECT_EQ(readFile(run.stderrPath), errors) << program;
    }
}

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        directory = fs::temp_directory_path() /
                    ("pyrelle_program_" + std::to_string(getpid()) + "_" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(directory);
    }
    void TearDown() override { fs::remove_all(directory); }
    fs::path directory;
};

TEST_F(ProgramTest, WithoutADisplayEachProgramReportsTheWindowAndEmptiesItsTraceFiles) {
    for (const char* program : programs) {
        std::ofstream(directory / "OUTCHAR.txt") << "1\n2\n";
        std::ofstream(directory / "OUTCLIENT.TXT") << "3\n";
        ProgramRun run = startProgram(programPath(program), directory.string(),
                                      {{"DISPLAY", std::nullopt},
                                       {"WAYLAND_DISPLAY", std::nullopt},
                                       {"SDL_VIDEODRIVER", "x11"}});
        std::optional<int> exitCode = waitForExit(run, 20s);
        ASSERT_TRUE(exitCode.has_value()) << program << " did not end";
        EXPECT_EQ(*exitCode, 1) << program;
        EXPECT_NE(readFile(run.stderrPath).find("Super Pyrelle Error: Error Creating Window"),
                  std::string::npos)
            << program << ": " << readFile(run.stderrPath);
        EXPECT_EQ(fs::file_size(directory / "OUTCHAR.txt"), 0u) << program;
        EXPECT_EQ(fs::file_size(directory / "OUTCLIENT.TXT"), 0u) << program;
    }
}

TEST_F(ProgramTest, WithoutItsDataEachProgramReportsTheFirstMissingFileAndEnds) {
    // Sounds load before textures; the first sound's file is the first one missing.
    expectEachProgramFailsWith(directory,
                               "Super Pyrelle Error: SoundSystem: Could not load sfx/expl00.wav\n");
}

// The game's data laid out in the test's folder, where a file can be replaced.
void copyGameData(const fs::path& to) {
    for (const char* entry : {"grfx", "sfx", "maps", "pyrelle.cfg"}) {
        fs::copy(fs::path(PYRELLE_PROGRAM_DIR) / entry, to / entry, fs::copy_options::recursive);
    }
}

void writeFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// A texture file that declares a huge image ends the program with the group's message, after
// the loader has named the file and the reason.
TEST_F(ProgramTest, AnImageBombInPlaceOfATextureEndsTheProgramWithItsReason) {
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    } bombs[] = {
        {"jpeg", image_bombs::greyJpeg(4096, 4096, false),
         "JPEG image: Corrupt JPEG data: premature end of data segment"},
        {"png", image_bombs::blackOneBitPng(16384, 16384),
         "PNG image: 16384x16384 image has more than 16777216 pixels"},
    };
    copyGameData(directory);
    for (const auto& bomb : bombs) {
        SCOPED_TRACE(bomb.name);
        writeFile(directory / "grfx/BodySuit/DownLeft0.dds", bomb.bytes);
        ProgramRun run = startProgram(programPath("pyrelle-local"), directory.string(),
                                      {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}});
        std::optional<int> exitCode = waitForExit(run, 20s);
        ASSERT_TRUE(exitCode.has_value()) << "did not end";
        EXPECT_EQ(*exitCode, 1);
        EXPECT_EQ(readFile(run.stderrPath),
                  std::string("D3DXCreateTextureFromFileA: \"grfx/BodySuit/DownLeft0.dds\": ") +
                      bomb.reason +
                      "\nSuper Pyrelle Error: Error creating tezman DownLeft textures\n");
    }
}

TEST_F(ProgramTest, WithoutAnAudioDevicePlaysOnSilentlyAndSaysSoOnce) {
    ProgramRun run =
        startProgram(programPath("pyrelle-local"), PYRELLE_PROGRAM_DIR,
                     {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "no-such-driver"}});
    // Still running after its start-up: the missing device ended nothing.
    std::this_thread::sleep_for(3s);
    int status = 0;
    ASSERT_EQ(waitpid(run.pid, &status, WNOHANG), 0) << readFile(run.stderrPath);
    kill(run.pid, SIGTERM);
    std::optional<int> exitCode = waitForExit(run, 20s);
    ASSERT_TRUE(exitCode.has_value());
    const std::string errors = readFile(run.stderrPath);
    EXPECT_EQ(*exitCode, 0) << errors;
    EXPECT_EQ(errors.find("Super Pyrelle Error"), std::string::npos) << errors;
    EXPECT_NE(errors.find("silent device"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("silent device"), errors.rfind("silent device")) << errors;
}

TEST(Program, OpensItsWindowAtTheOriginAndEndsWithZeroWhenClosed) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
    for (const char* program : programs) {
        SCOPED_TRACE(program);
        ProgramRun run = startProgram(programPath(program), PYRELLE_PROGRAM_DIR,
                                      {{"SDL_VIDEODRIVER", "x11"}, {"SDL_AUDIODRIVER", "dummy"}});
        std::string geometry;
        for (int attempt = 0; attempt < 100 && geometry.find("Geometry") == std::string::npos;
             ++attempt) {
            std::this_thread::sleep_for(100ms);
            geometry = commandOutput(
                "xdotool search --name '^Super Pyrelle$' getwindowgeometry 2>/dev/null");
        }
        // The client area (the X window) sits inside a frame whose top-left corner is the origin.
        EXPECT_NE(geometry.find("Position: 8,31"), std::string::npos) << geometry;
        EXPECT_NE(geometry.find("Geometry: 800x600"), std::string::npos) << geometry;
        // Closing: SDL turns the termination request into the window's close message.
        kill(run.pid, SIGTERM);
        std::optional<int> exitCode = waitForExit(run, 20s);
        ASSERT_TRUE(exitCode.has_value());
        EXPECT_EQ(*exitCode, 0) << readFile(run.stderrPath);
    }
}

}  // namespace

namespace {

// Hand-made maps, so that the screen can be computed: map 0 is a flat 4 by 4 meadow with one
// spawn point on tile (1, 1), where every figure starts; map 3 a flat 8 by 2 strip with its spawn
// point on tile (6, 0). There is no map 1.
const char* const meadowMap =
    "4 4\n"
    "0 0 0 - 0 0 0 0 - 0 0 0 0 - 0 0 0 0 - 0\n"
    "0 0 0 - 0 0 0 0 S 0 0 0 0 - 0 0 0 0 - 0\n"
    "0 0 0 - 0 0 0 0 - 0 0 0 0 - 0 0 0 0 - 0\n"
    "0 0 0 - 0 0 0 0 - 0 0 0 0 - 0 0 0 0 - 0\n";
const char* const stripMap =
    "8 2\n"
    "0 0 0 - 0 0 0 0 - 0 0 0 0 - 0 0 0 0 - 0 0 0 0 - 0 0 0 0 - 0 0 0 0 S 0 0 0 0 - 0\n"
    "0 0 0 - 0 0 0 0 - 0 0 0 0 - 0 0 0 0 - 0 0 0 0 - 0 0 0 0 - 0 0 0 0 - 0 0 0 0 - 0\n";

// The map view's background outside the map.
constexpr std::uint32_t background = 0x400000;

// A screen point and whether the map covers it. The view centres the first figure, so the centre
// of its spawn tile lies at (400, 300); the centre of a tile dc columns and dr rows from it lies
// at (400 + 64 (dc - dr), 300 + 32 (dc + dr)). Points under the figures and the status panels
// (top left, up to y 80) are not used.
struct Expected {
    int x, y;
    bool onMap;
};
// On the meadow: tile (2, 2), tile (3, 0), tile (0, 3); far off it on three sides.
const Expected meadowScreen[] = {{400, 364, true},  {592, 332, true},  {208, 332, true},
                                 {700, 500, false}, {100, 300, false}, {400, 520, false},
                                 {144, 236, false}, {400, 428, true}};
// On the strip: tile (3, 1) left above the figure; below it, where the meadow was, nothing.
const Expected stripScreen[] = {
    {144, 236, true}, {400, 428, false}, {592, 332, false}, {400, 364, true}};

// Which expected points the shot misses: a point on the map shows the grass of tile image 0
// (green above red and blue), a point off it the background.
std::string mismatchesOf(const Shot& shot, const Expected* points, std::size_t count) {
    if (shot.width != 800 || shot.height != 600) return "no 800 by 600 shot";
    std::ostringstream misses;
    for (std::size_t i = 0; i < count; ++i) {
        const Expected& p = points[i];
        const std::uint32_t colour = shot.at(p.x, p.y);
        const int red = colour >> 16, green = colour >> 8 & 0xFF, blue = colour & 0xFF;
        const bool grass = green > red && green > blue;
        if (p.onMap ? !grass : colour != background)
            misses << "(" << p.x << ", " << p.y << ") is " << std::hex << colour << std::dec
                   << "; ";
    }
    return misses.str();
}

template <std::size_t N>
std::string misses(const Shot& shot, const Expected (&points)[N]) {
    return mismatchesOf(shot, points, N);
}

// Shoots the window until it shows the points or the limit has passed; the last misses.
template <std::size_t N>
std::string waitForScreen(const std::string& window, const Expected (&points)[N],
                          std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::string last;
    do {
        last = misses(shoot(window), points);
        if (last.empty()) return last;
        std::this_thread::sleep_for(200ms);
    } while (std::chrono::steady_clock::now() < deadline);
    return last;
}

// A working directory with the game's images and sounds and, unless left out, the hand-made maps.
class GameDirectoryTest : public ProgramTest {
protected:
    void prepare(const fs::path& where, bool withMaps) {
        prepareGameDirectory(where, PYRELLE_PROGRAM_DIR,
                             withMaps ? std::map<int, std::string>{{0, meadowMap}, {3, stripMap}}
                                      : std::map<int, std::string>{});
    }

    ProgramRun start(const char* program, const fs::path& where) {
        return startProgram(programPath(program), where.string(),
                            {{"SDL_VIDEODRIVER", "x11"}, {"SDL_AUDIODRIVER", "dummy"}});
    }
};

TEST_F(GameDirectoryTest, WithoutTheMapsFolderEachProgramReportsTheStartingMap) {
    prepare(directory, false);
    expectEachProgramFailsWith(directory, "Super Pyrelle Error: Error loading the starting map.\n");
}

TEST_F(GameDirectoryTest, LocalProgramShowsMapZeroNumberKeysLoadMapsAndEscapeEndsWithZero) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
    prepare(directory, true);
    ProgramRun run = start("pyrelle-local", directory);
    std::optional<std::string> window = windowOf(run.pid, 20s);
    ASSERT_TRUE(window.has_value()) << readFile(run.stderrPath);
    EXPECT_EQ(waitForScreen(*window, meadowScreen, 10s), "");

    pressKey(*window, "3");
    EXPECT_EQ(waitForScreen(*window, stripScreen, 10s), "");
    // There is no map 1: the round on the strip goes on.
    pressKey(*window, "1");
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(misses(shoot(*window), stripScreen), "");

    pressKey(*window, "Escape");
    std::optional<int> exitCode = waitForExit(run, 20s);
    ASSERT_TRUE(exitCode.has_value());
    EXPECT_EQ(*exitCode, 0);
    EXPECT_EQ(readFile(run.stderrPath), "");
}

// The UDP ports bound on this machine, from the kernel's socket table.
bool udpPortBound(int port) {
    char hexPort[8];
    std::snprintf(hexPort, sizeof hexPort, ":%04X ", port);
    return readFile("/proc/net/udp").find(hexPort) != std::string::npos;
}

TEST_F(GameDirectoryTest, ServerListensOnItsPortAndAJoiningProgramPlaysItsRoundAndLeavesCleanly) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
    const fs::path hostDirectory = directory / "host";
    const fs::path joinDirectory = directory / "join";
    prepare(hostDirectory, true);
    prepare(joinDirectory, true);

    ProgramRun host = start("pyrelle-server", hostDirectory);
    std::optional<std::string> hostWindow = windowOf(host.pid, 20s);
    ASSERT_TRUE(hostWindow.has_value()) << readFile(host.stderrPath);
    EXPECT_EQ(waitForScreen(*hostWindow, meadowScreen, 10s), "");
    EXPECT_TRUE(udpPortBound(45236));

    ProgramRun join = start("pyrelle-client", joinDirectory);
    std::optional<std::string> joinWindow = windowOf(join.pid, 20s);
    ASSERT_TRUE(joinWindow.has_value()) << readFile(join.stderrPath);
    // Both figures start on the meadow's one spawn point, so both views look alike.
    EXPECT_EQ(waitForScreen(*joinWindow, meadowScreen, 10s), "");
    EXPECT_EQ(waitForScreen(*hostWindow, meadowScreen, 10s), "");

    // The joining player quits: no error, and the host plays on.
    pressKey(*joinWindow, "Escape");
    std::optional<int> joinExit = waitForExit(join, 20s);
    ASSERT_TRUE(joinExit.has_value());
    EXPECT_EQ(*joinExit, 0);
    EXPECT_EQ(readFile(join.stderrPath), "");
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(waitpid(host.pid, nullptr, WNOHANG), 0) << "the host has ended";

    pressKey(*hostWindow, "Escape");
    std::optional<int> hostExit = waitForExit(host, 20s);
    ASSERT_TRUE(hostExit.has_value());
    EXPECT_EQ(*hostExit, 0);
    EXPECT_EQ(readFile(host.stderrPath), "");
}

}  // namespace
