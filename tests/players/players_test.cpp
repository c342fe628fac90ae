// The three programs as a player meets them: each fatal start-up message, the first screen with
// both figures, full screen and back, the number keys, a local round played to a death and the
// next round, and Escape. Every checked screen is kept as a PNG in the working directory.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "player_screen.h"
#include "tests/programs/game_directory.h"
#include "tests/programs/network_state.h"
#include "tests/programs/own_network.h"
#include "tests/programs/program_process.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string programPath(const std::string& name) {
    return std::string(PYRELLE_PROGRAM_DIR) + "/" + name;
}

// Map 0: a field of 6 by 3 tiles with the two figures' spawn points three tiles apart; map 3: a
// strip of 8 by 2 with one.
const std::string fieldMap = flatMap(6, 3, {{1, 1, 'S'}, {4, 1, 'S'}});
const std::string stripMap = flatMap(8, 2, {{6, 0, 'S'}});

// One hit kills; a round restarts three seconds after its end.
const std::string oneHitConfig =
    "[Character]\nhp=1\n[EndGame]\ntimeToReset=3.0\n[Powerup]\nvirusProb=-1\n";

class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const std::string& failure = enterOwnNetwork(); !failure.empty())
            GTEST_SKIP() << failure;
        testName = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        directory = fs::temp_directory_path() /
                    ("pyrelle_players_" + std::to_string(getpid()) + "_" + testName);
        fs::create_directories(directory);
    }
    void TearDown() override {
        killRemaining(started);
        fs::remove_all(directory);
    }

    // Starts the program under the display in a directory of its own with the hand-made maps
    // and the configuration added to the one-hit one, and answers its window.
    std::string launch(const char* program, const std::string& name, ProgramRun& run,
                       const std::string& config = "") {
        const fs::path where = directory / name;
        prepareGameDirectory(where, PYRELLE_PROGRAM_DIR, {{0, fieldMap}, {3, stripMap}},
                             oneHitConfig + config);
        run = startProgram(programPath(program), where.string(),
                           {{"SDL_VIDEODRIVER", "x11"}, {"SDL_AUDIODRIVER", "dummy"}});
        started.push_back(run);
        const std::optional<std::string> window = windowOf(run.pid, 60s);
        EXPECT_TRUE(window.has_value()) << program << ": " << readFile(run.stderrPath);
        return window.value_or("");
    }

    std::string shotName(const std::string& state) const { return testName + "_" + state; }

    std::string testName;
    fs::path directory;
    std::vector<ProgramRun> started;
};

bool showsBothFigures(const std::string& window) {
    return suitColoursShown(shoot(window)) >= 2;
}

// Ends the program with Escape and answers the exit code and standard error.
std::pair<int, std::string> quit(const std::string& window, const ProgramRun& run) {
    return {quitWithEscape(window, run, 60s).value_or(-1), readFile(run.stderrPath)};
}

TEST_F(PlayerTest, LocalRoundPlaysToADeathAndTheNextBeginsTheNumberKeysChangeTheMap) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
    ProgramRun run;
    const std::string window = launch("pyrelle-local", "local", run);
    const fs::path where = directory / "local";
    ASSERT_TRUE(waitFor([&] { return showsBothFigures(window); }, 60s))
        << keepShot(window, shotName("start"));
    keepShot(window, shotName("start"));
    const auto start = readMatchState(run.pid, where);
    ASSERT_TRUE(start);
    EXPECT_EQ(start->map, 0);
    ASSERT_EQ(start->figures.size(), 2u);

    // The first target is the player's own figure: Tab picks the other, whose homing bomb ends
    // the round. A busy program may miss a press: each is pressed until its outcome shows.
    EXPECT_TRUE(pressKeyUntil(
        window, "Tab",
        [&] {
            const auto state = readMatchState(run.pid, where);
            return state && state->figures.at(1).targeted;
        },
        60s, 20s));
    EXPECT_TRUE(pressKeyUntil(
        window, "h",
        [&] {
            const auto state = readMatchState(run.pid, where);
            return state && state->figures.at(1).dead && !state->figures.at(0).dead;
        },
        60s, 20s));
    keepShot(window, shotName("death"));
    EXPECT_TRUE(waitFor(
        [&] {
            const auto state = readMatchState(run.pid, where);
            return state && state->wins.at(0) == 1 && state->wins.at(1) == 0 &&
                   !state->figures.at(1).dead && state->figures.at(1).hp == 1;
        },
        60s));
    EXPECT_TRUE(waitFor([&] { return showsBothFigures(window); }, 60s));
    keepShot(window, shotName("next_round"));

    for (const int map : {3, 0}) {
        EXPECT_TRUE(pressKeyUntil(window, std::to_string(map),
                                  [&] {
                                      const auto state = readMatchState(run.pid, where);
                                      return state && state->map == map;
                                  },
                                  60s))
            << "map " << map;
        keepShot(window, shotName("map" + std::to_string(map)));
    }

    const auto [exitCode, errors] = quit(window, run);
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(errors, "");
}

// One press of F1 as a player makes it, held for a fifth of a second (a dozen fixed steps):
// the screen switches once, and shows the geometry within the limit.
bool pressF1(const std::string& window, const std::string& geometry) {
    // A busy program may miss a short press: F1 goes again when the window has not changed
    // within twenty seconds, long enough that a press that acted is not taken back.
    return pressKeyUntil(
        window, "F1", [&] { return geometryOf(window) == geometry; }, 60s, 20s);
}

TEST_F(PlayerTest, F1GoesToFullScreenAndBackToTheWindowsPlaceAndSize) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
    WindowManager manager;
    if (!manager.running()) GTEST_SKIP() << "no window manager (evilwm) to take full screen";
    ProgramRun run;
    const std::string window = launch("pyrelle-local", "local", run);
    ASSERT_TRUE(waitFor([&] { return showsBothFigures(window); }, 60s));
    const std::string windowed = geometryOf(window);
    EXPECT_NE(windowed.find(" 800x600"), std::string::npos) << windowed;
    keepShot("root", shotName("windowed"));

    EXPECT_TRUE(pressF1(window, "0,0 " + displaySize())) << geometryOf(window);
    EXPECT_TRUE(waitFor([&] { return showsBothFigures(window); }, 60s));
    keepShot("root", shotName("full_screen"));

    EXPECT_TRUE(pressF1(window, windowed)) << geometryOf(window);
    EXPECT_TRUE(waitFor([&] { return showsBothFigures(window); }, 60s));
    keepShot("root", shotName("windowed_again"));

    const auto [exitCode, errors] = quit(window, run);
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(errors, "");
}

TEST_F(PlayerTest, HostAndJoiningProgramShowBothFiguresAndEndWithEscape) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
    ProgramRun host, guest;
    const std::string hostWindow = launch("pyrelle-server", "host", host);
    // The host's window opens before its data loads and its port opens: it serves once it draws
    // its figure.
    ASSERT_TRUE(waitFor([&] { return suitColoursShown(shoot(hostWindow)) >= 1; }, 60s));
    const std::string guestWindow = launch("pyrelle-client", "guest", guest);
    for (const auto& [window, name] : {std::pair{hostWindow, "host"}, {guestWindow, "guest"}}) {
        EXPECT_TRUE(waitFor([&] { return showsBothFigures(window); }, 60s)) << name;
        keepShot(window, shotName(name));
    }
    for (const auto& [window, run] : {std::pair{guestWindow, guest}, {hostWindow, host}}) {
        const auto [exitCode, errors] = quit(window, run);
        EXPECT_EQ(exitCode, 0);
        EXPECT_EQ(errors, "");
    }
}

// A player who joins during a round waits for the next one, and can leave meanwhile: Escape ends
// the program as it ends a playing one, and the host unlists the player.
TEST_F(PlayerTest, JoiningProgramWaitingForTheNextRoundEndsWithEscape) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
    ProgramRun host, first, second;
    const std::string hostWindow = launch("pyrelle-server", "host", host);
    ASSERT_TRUE(waitFor([&] { return suitColoursShown(shoot(hostWindow)) >= 1; }, 60s));
    const auto hostHolds = [&](const std::function<bool(const MatchState&)>& test) {
        return waitFor(
            [&] {
                const auto state = readMatchState(host.pid, directory / "host");
                return state && test(*state);
            },
            60s);
    };
    launch("pyrelle-client", "first", first);
    ASSERT_TRUE(hostHolds([](const MatchState& s) { return s.figures.count(0) == 1; }))
        << "the first joining player is in a round";
    const std::string waiting =
        launch("pyrelle-client", "second", second, "[Network]\nclientNum=2\n");
    ASSERT_TRUE(hostHolds([](const MatchState& s) {
        return s.players == std::vector<std::uint32_t>{15, 0, 1} && s.figures.count(1) == 0;
    })) << "the second is listed and waits";

    const auto [exitCode, errors] = quit(waiting, second);
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(errors, "");
    EXPECT_TRUE(hostHolds([](const MatchState& s) {
        return s.players == std::vector<std::uint32_t>{15, 0};
    }));
}

// Each fatal start-up error: the file that is missing and the message shown for it. The frame
// groups lose their last frame, so that every frame of a group is shown to be read.
struct Missing {
    std::string file;
    std::string message;
};

std::vector<Missing> fatalCases() {
    std::vector<Missing> cases = {{"maps/map0.map", "Error loading the starting map."}};
    const struct {
        const char* file;
        const char* message;
    } groups[] = {
        {"BodySuit/DownRight11", "Error creating tezman downRight textures"},
        {"Face/DownRightFace11", "Error creating tezman downrightface textures"},
        {"BodySuit/DownLeft11", "Error creating tezman DownLeft textures"},
        {"Face/DownLeftFace11", "Error creating tezman downleftface textures"},
        {"BodySuit/UpLeft11", "Error creating tezman upleft textures"},
        {"Face/UpLeftFace11", "Error creating tezman upleftface textures"},
        {"BodySuit/UpRight11", "Error creating tezman upright textures"},
        {"Face/UpRightFace11", "Error creating tezman uprightface textures"},
        {"Bomb/BDL11", "Error creating Bomb DownLeft textures"},
        {"Bomb/BDR11", "Error creating Bomb DownRight textures"},
        {"Bomb/BUR11", "Error creating Bomb UpRight textures"},
        {"Bomb/BUL11", "Error creating Bomb UpLeft textures"},
        {"BombFeet/FDL11", "Error creating BombFeet DownLeft textures"},
        {"BombFeet/FDR11", "Error creating BombFeet DownRight textures"},
        {"BombFeet/FUR11", "Error creating BombFeet UpRight textures"},
        {"BombFeet/FUL11", "Error creating BombFeet UpLeft textures"},
        {"Explosion/Exp6", "Error creating Explosion textures"},
        {"PowerUps/HP", "Error creating Hit Point Powerup texture"},
        {"PowerUps/HB", "Error creating Homing Bomb PowerUp texture"},
        {"PowerUps/Bomb", "Error creating Max Bombs PowerUp texture"},
        {"PowerUps/Power", "Error creating Increase Power PowerUp texture"},
        {"PowerUps/Radius", "Error creating Blast Radius PowerUp texture"},
        {"PowerUps/Speed", "Error creating Speed PowerUp texture"},
        {"PowerUps/Size", "Error creating Size PowerUp texture"},
        {"HomingArrow/Arrow4", "Error creating Homing Arrow texture"},
    };
    for (const auto& group : groups)
        cases.push_back({std::string("grfx/") + group.file + ".dds", group.message});
    for (const char* sound :
         {"expl00", "expl01", "homing", "ow", "death", "powerspawn", "powerpickup", "bombarrhea",
          "slowdown", "slowbombs", "frailty", "shrink", "constipation"})
        cases.push_back({std::string("sfx/") + sound + ".wav",
                         std::string("SoundSystem: Could not load sfx/") + sound + ".wav"});
    return cases;
}

// The run directory's data as a tree of links, one per file, so that one file can be taken away.
void linkTree(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    for (const auto& entry : fs::recursive_directory_iterator(from)) {
        const fs::path target = to / fs::relative(entry.path(), from);
        if (entry.is_directory())
            fs::create_directories(target);
        else
            fs::create_symlink(entry.path(), target);
    }
}

// The three programs start side by side, each in a folder of its own: a program writes its
// standard error and trace files into its working directory.
TEST_F(PlayerTest, EachMissingFileAtStartUpIsShownAndEndsEveryProgramWithOne) {
    const fs::path run = PYRELLE_PROGRAM_DIR;
    const char* const programs[] = {"pyrelle-local", "pyrelle-server", "pyrelle-client"};
    for (const char* program : programs)
        for (const char* folder : {"grfx", "sfx", "maps"})
            linkTree(run / folder, directory / program / folder);
    for (const Missing& missing : fatalCases()) {
        SCOPED_TRACE(missing.file);
        std::vector<fs::path> targets;
        for (const char* program : programs) {
            const fs::path file = directory / program / missing.file;
            ASSERT_TRUE(fs::is_symlink(file)) << program;
            targets.push_back(fs::read_symlink(file));
            fs::remove(file);
        }
        std::vector<ProgramRun> runs;
        for (const char* program : programs) {
            runs.push_back(
                startProgram(programPath(program), (directory / program).string(),
                             {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}}));
            started.push_back(runs.back());
        }
        for (std::size_t i = 0; i < runs.size(); ++i) {
            const char* program = programs[i];
            EXPECT_EQ(waitForExit(runs[i], 60s), std::optional<int>(1)) << program;
            // The message is the program's one error box; a sanitizer's summary may follow it.
            const std::string errors = readFile(runs[i].stderrPath);
            const std::string shown = "Super Pyrelle Error: " + missing.message + "\n";
            EXPECT_NE(errors.find(shown), std::string::npos) << program << ": " << errors;
            EXPECT_EQ(errors.find("Super Pyrelle Error"), errors.rfind("Super Pyrelle Error"))
                << program << ": " << errors;
        }
        for (std::size_t i = 0; i < runs.size(); ++i)
            fs::create_symlink(targets[i], directory / programs[i] / missing.file);
    }
}

}  // namespace
