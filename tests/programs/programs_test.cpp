#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game_directory.h"
#include "network_state.h"
#include "own_network.h"
#include "program_process.h"
#include "screen.h"
#include "tests/support/image_bombs.h"
#include "tests/support/riff.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const char* const programs[] = {"pyrelle-local", "pyrelle-server", "pyrelle-client"};

std::string programPath(const std::string& name) {
    return std::string(PYRELLE_PROGRAM_DIR) + "/" + name;
}

// Whether the program's standard error says the text within the limit: the sign that it has come
// so far, however slowly a busy machine runs it.
bool says(const ProgramRun& run, const std::string& text, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (readFile(run.stderrPath).find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(100ms);
    }
    return true;
}

// The program's state once its main loop catches SIGUSR1 (whose default would end the program
// still starting up), within the limit; a program without a window gives no other sign of it.
std::optional<MatchState> stateOnceInItsLoop(const ProgramRun& run, const fs::path& directory,
                                             std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    const std::string status = "/proc/" + std::to_string(run.pid) + "/status";
    for (;;) {
        std::istringstream lines(readFile(status));
        std::string line;
        unsigned long long caught = 0;
        while (std::getline(lines, line))
            if (line.starts_with("SigCgt:")) caught = std::stoull(line.substr(7), nullptr, 16);
        if (caught & (1ull << (SIGUSR1 - 1))) return readMatchState(run.pid, directory);
        if (hasEnded(run) || std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(100ms);
    }
}

// Runs each program headless in the directory and expects it to end with status 1, having shown
// exactly the one error box.
void expectEachProgramFailsWith(const fs::path& directory, const std::string& errors) {
    for (const char* program : programs) {
        ProgramRun run = startProgram(programPath(program), directory.string(),
                                      {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}});
        std::optional<int> exitCode = waitForExit(run, 60s);
        ASSERT_TRUE(exitCode.has_value()) << program << " did not end";
        EXPECT_EQ(*exitCode, 1) << program;
        EXPECT_EQ(readFile(run.stderrPath), errors) << program;
    }
}

// Every test runs the programs in a network namespace of its own.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const std::string& failure = enterOwnNetwork(); !failure.empty())
            GTEST_SKIP() << failure;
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
        std::optional<int> exitCode = waitForExit(run, 60s);
        ASSERT_TRUE(exitCode.has_value()) << program << " did not end";
        EXPECT_EQ(*exitCode, 1) << program;
        EXPECT_NE(readFile(run.stderrPath).find("Super Pyrelle Error: Error Creating Window"),
                  std::string::npos)
            << program << ": " << readFile(run.stderrPath);
        EXPECT_EQ(fs::file_size(directory / "OUTCHAR.txt"), 0u) << program;
        EXPECT_EQ(fs::file_size(directory / "OUTCLIENT.TXT"), 0u) << program;
    }
}

// What the loaders write before the game's message when a relative path is missing.
std::string missingFrom(const fs::path& directory, const std::string& file) {
    return "\"" + file +
           "\": cannot be opened: No such file or directory (the game's data is looked up in the "
           "working directory \"" +
           fs::canonical(directory).string() + "\")\n";
}

TEST_F(ProgramTest, WithoutItsDataEachProgramReportsTheFirstMissingFileAndEnds) {
    // Sounds load before textures; the first sound's file is the first one missing.
    expectEachProgramFailsWith(
        directory, "CSoundManager::load: " + missingFrom(directory, "sfx/expl00.wav") +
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

// A sprite image that is missing, or that declares a huge image, ends the program with its
// group's message, after a line that names the file and the reason, and for a missing one where
// the game looked for it, as for every missing data file.
TEST_F(ProgramTest, AMissingOrBombedSpriteImageEndsTheProgramWithItsReason) {
    const std::string file = "grfx/BodySuit/DownLeft3.dds";
    const std::string loaderSays = "D3DXCreateTextureFromFileA: \"" + file + "\": ";
    const struct {
        const char* name;
        std::optional<std::vector<std::uint8_t>> bytes;
        std::string said;
    } cases[] = {
        {"missing", std::nullopt, "TextureManager::load: " + missingFrom(directory, file)},
        {"jpeg", image_bombs::greyJpeg(4096, 4096, false),
         loaderSays + "JPEG image: Corrupt JPEG data: premature end of data segment\n"},
        {"png", image_bombs::blackOneBitPng(16384, 16384),
         loaderSays + "PNG image: 16384x16384 image is larger than 4096 pixels on a side\n"},
    };
    copyGameData(directory);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.bytes)
            writeFile(directory / file, *c.bytes);
        else
            fs::remove(directory / file);
        ProgramRun run = startProgram(programPath("pyrelle-local"), directory.string(),
                                      {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}});
        std::optional<int> exitCode = waitForExit(run, 60s);
        ASSERT_TRUE(exitCode.has_value()) << "did not end";
        EXPECT_EQ(*exitCode, 1);
        EXPECT_EQ(readFile(run.stderrPath),
                  c.said + "Super Pyrelle Error: Error creating tezman DownLeft textures\n");
    }
}

// A sound file larger than a game sound can be, and a starting map cut short, end the program
// with the game's own message after a line that names the file and the reason.
TEST_F(ProgramTest, ADamagedSoundOrMapEndsTheProgramWithItsReason) {
    riff::Bytes bigWave = riff::wave16(std::vector<std::int16_t>((16u << 20) / 2 + 1, 1000));
    const struct {
        const char* file;
        std::vector<std::uint8_t> bytes;
        std::string errors;
    } damages[] = {
        {"sfx/expl00.wav", std::move(bigWave),
         "CSoundManager::load: \"sfx/expl00.wav\": its data is larger than 16777216 bytes, more "
         "than a game "
         "sound can be\nSuper Pyrelle Error: SoundSystem: Could not load sfx/expl00.wav\n"},
        {"maps/map0.map",
         {'2', ' ', '1', '\n', '0', ' ', '0', ' ', '1', '\n'},
         "Map::load: \"maps/map0.map\": the file ends after 1 of its 2 tile records\n"
         "Super Pyrelle Error: Error loading the starting map.\n"},
    };
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.file);
        fs::remove_all(directory);
        fs::create_directories(directory);
        copyGameData(directory);
        writeFile(directory / damage.file, damage.bytes);
        ProgramRun run = startProgram(programPath("pyrelle-local"), directory.string(),
                                      {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}});
        std::optional<int> exitCode = waitForExit(run, 60s);
        ASSERT_TRUE(exitCode.has_value()) << "did not end";
        EXPECT_EQ(*exitCode, 1);
        EXPECT_EQ(readFile(run.stderrPath), damage.errors);
    }
}

// Settings that make no sense are named with their file, section, key and value, a settings file
// that cannot be read with the reason, and the game plays with its built-in values: map 0, and
// figures alive, with 1 hit point and a speed of 3.
TEST_F(ProgramTest, SettingsThatMakeNoSenseAreNamedAndTheFiguresPlayWithTheDefaults) {
    const struct {
        const char* settings;  // null: a folder in the file's place
        const char* said;
    } cases[] = {
        {"[Game]\nstartingMap=99\n[Character]\nhp=abc\nspeed=-5\n",
         "pyrelle.cfg: section \"Game\", key \"startingMap\": \"99\" lies outside what the game "
         "can play with (at least 0 and at most 9); the game plays with 0\n"
         "pyrelle.cfg: section \"Character\", key \"hp\": \"abc\" is no number; the game plays "
         "with 1\n"
         "pyrelle.cfg: section \"Character\", key \"speed\": \"-5\" lies outside what the game "
         "can play with (above 0 and at most 12.5); the game plays with 3\n"},
        {nullptr,
         "pyrelle.cfg: cannot be read: Is a directory; the game plays with its built-in values\n"},
    };
    copyGameData(directory);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings != nullptr ? c.settings : "a folder");
        fs::remove_all(directory / "pyrelle.cfg");
        if (c.settings != nullptr)
            std::ofstream(directory / "pyrelle.cfg") << c.settings;
        else
            fs::create_directory(directory / "pyrelle.cfg");
        ProgramRun run = startProgram(programPath("pyrelle-local"), directory.string(),
                                      {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}});
        std::optional<MatchState> state = stateOnceInItsLoop(run, directory, 60s);
        kill(run.pid, SIGTERM);
        std::optional<int> exitCode = waitForExit(run, 60s);
        ASSERT_TRUE(state.has_value()) << readFile(run.stderrPath);
        EXPECT_EQ(state->map, 0);
        EXPECT_EQ(state->figures.size(), 2u);
        for (const auto& [id, figure] : state->figures) {
            EXPECT_FALSE(figure.dead) << id;
            EXPECT_EQ(figure.hp, 1) << id;
            EXPECT_NE(figure.values.find(" speed 3 "), std::string::npos) << id << figure.values;
        }
        ASSERT_TRUE(exitCode.has_value());
        EXPECT_EQ(*exitCode, 0);
        EXPECT_EQ(readFile(run.stderrPath), c.said);
    }
}

// A huge hp plays: the status panel draws only the hearts that the screen shows, so the frames keep
// coming, the program answers a state request and SIGTERM ends it as usual.
TEST_F(ProgramTest, AHugeHpPlaysAndTheProgramAnswersAndEndsAsUsual) {
    copyGameData(directory);
    std::ofstream(directory / "pyrelle.cfg", std::ios::trunc) << "[Character]\nhp=2147483647\n";
    ProgramRun run = startProgram(programPath("pyrelle-local"), directory.string(),
                                  {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}});
    const std::optional<MatchState> state = stateOnceInItsLoop(run, directory, 60s);
    kill(run.pid, SIGTERM);
    const std::optional<int> exitCode = waitForExit(run, 60s);
    ASSERT_TRUE(state.has_value()) << readFile(run.stderrPath);
    EXPECT_EQ(state->figures.size(), 2u);
    for (const auto& [id, figure] : state->figures) EXPECT_EQ(figure.hp, 2147483647) << id;
    ASSERT_TRUE(exitCode.has_value()) << "SIGTERM did not end it";
    EXPECT_EQ(*exitCode, 0);
    EXPECT_EQ(readFile(run.stderrPath), "");
}

// A network namespace of the test's own, with its loopback up, so that the game's fixed ports are
// free there whatever else runs on the machine; removed with the object.
class NetworkSpace {
public:
    NetworkSpace() : name("pyrelle-ports-" + std::to_string(getpid())) {
        for (const std::string& command :
             {"ip netns add " + name, "ip -n " + name + " link set lo up"}) {
            if (std::system((command + " >/dev/null 2>&1").c_str()) == 0) continue;
            failure = "cannot run \"" + command + "\" (needs root and iproute2)";
            return;
        }
    }
    ~NetworkSpace() { std::system(("ip netns del " + name + " >/dev/null 2>&1").c_str()); }
    NetworkSpace(const NetworkSpace&) = delete;
    NetworkSpace& operator=(const NetworkSpace&) = delete;

    // Whether a UDP socket of the namespace is bound to the port.
    bool bound(int port) const {
        char hexPort[8];
        std::snprintf(hexPort, sizeof hexPort, ":%04X ", port);
        FILE* table = popen(("ip netns exec " + name + " cat /proc/net/udp").c_str(), "r");
        if (table == nullptr) return false;
        std::string text;
        char chunk[4096];
        for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, table)) > 0;)
            text.append(chunk, got);
        pclose(table);
        return text.find(hexPort) != std::string::npos;
    }

    const std::string name;
    std::string failure;  // why the namespace could not be made; empty when it stands
};

// A second host, or a second joining program with the same clientNum (the local port 45240 +
// clientNum), finds its port taken: it says which port and why at once, and ends with the game's
// own message and status 1.
TEST_F(ProgramTest, AProgramWhosePortIsTakenSaysWhichAndWhy) {
    NetworkSpace space;
    if (!space.failure.empty()) GTEST_SKIP() << space.failure;
    const auto start = [&](const char* program, const char* name) {
        const fs::path where = directory / name;
        fs::create_directories(where);
        copyGameData(where);
        return startProgram(programPath(program), where.string(),
                            {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}},
                            space.name);
    };
    const auto waitUntilBound = [&](int port) {
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (!space.bound(port) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(100ms);
        return space.bound(port);
    };
    ProgramRun host = start("pyrelle-server", "host");
    ASSERT_TRUE(waitUntilBound(45236)) << readFile(host.stderrPath);
    ProgramRun client = start("pyrelle-client", "client");  // clientNum=1 in the game's pyrelle.cfg
    ASSERT_TRUE(waitUntilBound(45241)) << readFile(client.stderrPath);

    const struct {
        const char* program;
        std::string errors;
    } cases[] = {
        {"pyrelle-server",
         "ZekServerInterface::start: UDP port 45236 cannot be bound: Address already in use\n"
         "Super Pyrelle Error: The server did not start properly\n"},
        {"pyrelle-client",
         "ZekClientInterface::connect: UDP port 45241 cannot be bound: Address already in use\n"
         "Super Pyrelle Error: Failed to connect to specified IP (No response received in 5 "
         "seconds).  "
         "Restart client application to try again.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        ProgramRun second = start(c.program, (std::string(c.program) + "-second").c_str());
        std::optional<int> exitCode = waitForExit(second, 60s);
        ASSERT_TRUE(exitCode.has_value()) << "did not end";
        EXPECT_EQ(*exitCode, 1);
        EXPECT_EQ(readFile(second.stderrPath), c.errors);
    }
    for (const ProgramRun& run : {client, host}) {
        kill(run.pid, SIGTERM);
        waitForExit(run, 20s);
    }
}

// An audio driver that does not exist, and ALSA where there is no sound card: the program plays on
// and says so once, in its own line; the ALSA library's own messages do not reach the terminal.
// The program runs in the test's folder, where its standard error is its own.
TEST_F(ProgramTest, WithoutAnAudioDevicePlaysOnSilentlyAndSaysSoOnce) {
    copyGameData(directory);
    for (const char* driver : {"no-such-driver", "alsa"}) {
        SCOPED_TRACE(driver);
        if (std::string(driver) == "alsa" && fs::exists("/proc/asound/card0")) {
            std::printf("skipped ALSA: this machine has a sound card\n");
            continue;
        }
        ProgramRun run = startProgram(programPath("pyrelle-local"), directory.string(),
                                      {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", driver}});
        // The missing device ended nothing: the main loop runs and answers, and SIGTERM, sent
        // only then, finds the program's handler set.
        ASSERT_TRUE(says(run, "silent device", 60s)) << readFile(run.stderrPath);
        ASSERT_TRUE(stateOnceInItsLoop(run, directory, 60s).has_value())
            << readFile(run.stderrPath);
        kill(run.pid, SIGTERM);
        std::optional<int> exitCode = waitForExit(run, 60s);
        ASSERT_TRUE(exitCode.has_value());
        const std::string errors = readFile(run.stderrPath);
        EXPECT_EQ(*exitCode, 0) << errors;
        EXPECT_EQ(errors.find("Super Pyrelle Error"), std::string::npos) << errors;
        EXPECT_NE(errors.find("silent device"), std::string::npos) << errors;
        EXPECT_EQ(errors.find("silent device"), errors.rfind("silent device")) << errors;
        EXPECT_EQ(errors.find("ALSA lib"), std::string::npos) << errors;
    }
}

// A program started again in the folder of an earlier run, and slow to start (a wrapper holds it
// back for 4 s): the words waited for are the new run's, never those that the earlier run left.
// Each run's missing audio driver is named in its words.
TEST_F(ProgramTest, TheWordsWaitedForAreThoseOfTheRunJustStarted) {
    copyGameData(directory);
    const fs::path slowStart = directory / "slow-start";
    std::ofstream(slowStart) << "#!/bin/sh\nsleep 4\nexec '" << programPath("pyrelle-local")
                             << "'\n";
    fs::permissions(slowStart, fs::perms::owner_exec, fs::perm_options::add);
    for (const char* driver : {"first-missing-driver", "second-missing-driver"}) {
        SCOPED_TRACE(driver);
        ProgramRun run = startProgram(slowStart.string(), directory.string(),
                                      {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", driver}});
        ASSERT_TRUE(says(run, "silent device", 60s)) << readFile(run.stderrPath);
        EXPECT_NE(readFile(run.stderrPath).find(driver), std::string::npos)
            << readFile(run.stderrPath);
        EXPECT_TRUE(stateOnceInItsLoop(run, directory, 60s).has_value());
        kill(run.pid, SIGTERM);
        EXPECT_EQ(waitForExit(run, 60s), std::optional<int>(0)) << readFile(run.stderrPath);
    }
}

// A display number on which no X server listens: no socket file of that number in /tmp/.X11-unix
// (an abstract socket of the same name would belong to the test's own network namespace).
std::string displayWithoutServer() {
    for (int number = 97;; ++number) {
        const std::string n = std::to_string(number);
        if (!fs::exists("/tmp/.X11-unix/X" + n) && !fs::exists("/tmp/.X" + n + "-lock"))
            return ":" + n;
    }
}

// Where no display answers and no video driver is asked for by name, SDL would fall back to a
// headless driver and the program would play where nobody sees it: each program ends at start-up
// instead, before the game (and the host's port), and says why. A headless driver asked for by
// name still plays.
TEST_F(ProgramTest, WithNoDisplayToOpenEachProgramSaysSoAndEndsUnlessAHeadlessDriverIsNamed) {
    copyGameData(directory);
    const std::string noServer = displayWithoutServer();
    const struct {
        const char* name;
        std::optional<std::string> display;
        std::string reason;
    } cases[] = {
        {"no display", std::nullopt, "(DISPLAY not set, WAYLAND_DISPLAY not set)"},
        {"a display without a server", noServer,
         "(DISPLAY=\"" + noServer +
             "\", WAYLAND_DISPLAY not set): no X or Wayland server answers there"},
    };
    for (const auto& c : cases) {
        for (const char* program : programs) {
            SCOPED_TRACE(std::string(c.name) + ", " + program);
            ProgramRun run = startProgram(programPath(program), directory.string(),
                                          {{"DISPLAY", c.display},
                                           {"WAYLAND_DISPLAY", std::nullopt},
                                           {"SDL_VIDEODRIVER", std::nullopt},
                                           {"SDL_AUDIODRIVER", "dummy"}});
            std::optional<int> exitCode = waitForExit(run, 60s);
            ASSERT_TRUE(exitCode.has_value()) << "did not end: " << readFile(run.stderrPath);
            EXPECT_EQ(*exitCode, 1);
            // SDL's own complaints about the environment may come first.
            const std::string said = readFile(run.stderrPath);
            EXPECT_TRUE(said.ends_with(
                "CreateWindowExA: no video: there is no display to open a window on " + c.reason +
                "\nSuper Pyrelle Error: Error Creating Window\n"))
                << said;
        }
    }
    ProgramRun named = startProgram(programPath("pyrelle-local"), directory.string(),
                                    {{"DISPLAY", std::nullopt},
                                     {"WAYLAND_DISPLAY", std::nullopt},
                                     {"SDL_VIDEODRIVER", "offscreen"},
                                     {"SDL_AUDIODRIVER", "dummy"}});
    EXPECT_TRUE(stateOnceInItsLoop(named, directory, 60s).has_value())
        << readFile(named.stderrPath);
    kill(named.pid, SIGTERM);
    std::optional<int> exitCode = waitForExit(named, 60s);
    ASSERT_TRUE(exitCode.has_value());
    EXPECT_EQ(*exitCode, 0) << readFile(named.stderrPath);
}

TEST_F(ProgramTest, OpensItsWindowAtTheOriginAndEndsWithZeroWhenClosed) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
    copyGameData(directory);
    for (const char* program : programs) {
        SCOPED_TRACE(program);
        ProgramRun run = startProgram(programPath(program), directory.string(),
                                      {{"SDL_VIDEODRIVER", "x11"}, {"SDL_AUDIODRIVER", "dummy"}});
        std::string geometry;
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        while (geometry.find("Geometry") == std::string::npos &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(100ms);
            geometry = commandOutput(
                "xdotool search --name '^Super Pyrelle$' getwindowgeometry 2>/dev/null");
        }
        // The client area (the X window) sits inside a frame whose top-left corner is the origin.
        EXPECT_NE(geometry.find("Position: 8,31"), std::string::npos) << geometry;
        EXPECT_NE(geometry.find("Geometry: 800x600"), std::string::npos) << geometry;
        // Closing: SDL turns the termination request into the window's close message.
        kill(run.pid, SIGTERM);
        std::optional<int> exitCode = waitForExit(run, 60s);
        ASSERT_TRUE(exitCode.has_value());
        EXPECT_EQ(*exitCode, 0) << readFile(run.stderrPath);
    }
}

}  // namespace

namespace {

// Hand-made maps, so that the screen can be computed: map 0 is a flat 4 by 4 meadow with one
// spawn point on tile (1, 1), where the first figure starts; map 3 a flat 8 by 2 strip with its
// spawn point on tile (6, 0). There is no map 1.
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
// The same on the joining program's screen: its figure starts on free ground three quarters of a
// tile up the rows from the spawn point, which the host's figure has, so the meadow shows 48
// pixels farther left and 24 lower.
const Expected joinedMeadowScreen[] = {{352, 388, true},  {544, 356, true},  {160, 356, true},
                                       {652, 524, false}, {52, 324, false},  {352, 544, false},
                                       {96, 260, false},  {352, 452, true}};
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
    expectEachProgramFailsWith(directory,
                               "Map::load: " + missingFrom(directory, "maps/map0.map") +
                                   "Super Pyrelle Error: Error loading the starting map.\n");
}

TEST_F(GameDirectoryTest, LocalProgramShowsMapZeroNumberKeysLoadMapsAndEscapeEndsWithZero) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
    prepare(directory, true);
    ProgramRun run = start("pyrelle-local", directory);
    std::optional<std::string> window = windowOf(run.pid, 60s);
    ASSERT_TRUE(window.has_value()) << readFile(run.stderrPath);
    EXPECT_EQ(waitForScreen(*window, meadowScreen, 60s), "");

    EXPECT_TRUE(pressKeyUntil(
        *window, "3", [&] { return misses(shoot(*window), stripScreen).empty(); }, 60s))
        << misses(shoot(*window), stripScreen);
    // There is no map 1: the round on the strip goes on.
    EXPECT_TRUE(pressKeyUntil(*window, "1", [&] { return says(run, "maps/map1.map", 0s); }, 60s));
    EXPECT_EQ(misses(shoot(*window), stripScreen), "");

    std::optional<int> exitCode = quitWithEscape(*window, run, 60s);
    ASSERT_TRUE(exitCode.has_value());
    EXPECT_EQ(*exitCode, 0);
    // The missing map is named (once for each press that the program saw, should a busy program
    // have been slow to say so), and nothing else is said.
    const std::string missing = "Map::load: " + missingFrom(directory, "maps/map1.map");
    std::string said = readFile(run.stderrPath);
    ASSERT_FALSE(said.empty());
    while (said.starts_with(missing)) said.erase(0, missing.size());
    EXPECT_EQ(said, "") << readFile(run.stderrPath);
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
    std::optional<std::string> hostWindow = windowOf(host.pid, 60s);
    ASSERT_TRUE(hostWindow.has_value()) << readFile(host.stderrPath);
    EXPECT_EQ(waitForScreen(*hostWindow, meadowScreen, 60s), "");
    EXPECT_TRUE(udpPortBound(45236));

    ProgramRun join = start("pyrelle-client", joinDirectory);
    std::optional<std::string> joinWindow = windowOf(join.pid, 60s);
    ASSERT_TRUE(joinWindow.has_value()) << readFile(join.stderrPath);
    EXPECT_EQ(waitForScreen(*joinWindow, joinedMeadowScreen, 60s), "");
    EXPECT_EQ(waitForScreen(*hostWindow, meadowScreen, 60s), "");

    // The joining player quits: no error, and the host plays on.
    std::optional<int> joinExit = quitWithEscape(*joinWindow, join, 60s);
    ASSERT_TRUE(joinExit.has_value());
    EXPECT_EQ(*joinExit, 0);
    EXPECT_EQ(readFile(join.stderrPath), "");
    // Once the host has unlisted the player.
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    std::optional<MatchState> state;
    do {
        state = readMatchState(host.pid, hostDirectory);
    } while (!(state && state->players.size() == 1) && std::chrono::steady_clock::now() < deadline);
    EXPECT_TRUE(state && state->players.size() == 1);
    EXPECT_EQ(waitpid(host.pid, nullptr, WNOHANG), 0) << "the host has ended";

    std::optional<int> hostExit = quitWithEscape(*hostWindow, host, 60s);
    ASSERT_TRUE(hostExit.has_value());
    EXPECT_EQ(*hostExit, 0);
    EXPECT_EQ(readFile(host.stderrPath), "");
}

}  // namespace
