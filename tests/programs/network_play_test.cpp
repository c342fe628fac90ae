// Network play of the real programs, each a process of its own on this machine's loopback under
// the X display, played with real key presses. What each machine holds of the match is read from
// the state that a program writes on SIGUSR1 ("pyrelle-state.txt"); what a player sees, from
// screen shots and the error box's text on standard error.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <thread>
#include <utility>

#include "game_directory.h"
#include "network_state.h"
#include "own_network.h"
#include "platform/zekorum/zekorum.h"
#include "program_process.h"
#include "screen.h"
#include "tests/platform/zekorum/relay.h"
#include "udp_port.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Ids = std::vector<std::uint32_t>;

constexpr std::uint32_t hostId = 15;
// The UDP port on which the hosting program serves.
constexpr std::uint16_t gamePort = 45236;

// How far a walk of the tests goes at least on the walker's machine, in tiles: far enough that
// every machine, which agree to within a twentieth of a tile, sees it beyond half a tile.
constexpr float walkedFar = 0.6f;

// A flat field of 8 by 6 tiles with three spawn points at least three tiles apart: one explosion
// never reaches two figures, and a homing bomb walks the way between two in under two seconds.
// Above each spawn point lies an extra bomb, below each one more speed.
const std::string arena = flatMap(8, 6,
                                  {{1, 1, 'S'},
                                   {6, 1, 'S'},
                                   {1, 4, 'S'},
                                   {1, 0, 'B'},
                                   {6, 0, 'B'},
                                   {1, 3, 'B'},
                                   {1, 2, 'D'},
                                   {6, 2, 'D'},
                                   {1, 5, 'D'}});

// A field of 8 by 3 with two spawn points five tiles apart, an extra bomb above each and more
// speed below each: an explosion at one figure never reaches the other, so no round ends in a
// draw, and neither figure's walk up or down can meet the other.
const std::string twoApart =
    flatMap(8, 3, {{1, 1, 'S'}, {6, 1, 'S'}, {1, 0, 'B'}, {6, 0, 'B'}, {1, 2, 'D'}, {6, 2, 'D'}});

// The way along the figure's column to the nearer edge of the arena, where no other figure
// stands: a figure on a spawn point of row 1 walks up, one of row 4 down. A walk of the tests goes
// that way, so that a figure that has not moved is never taken for one that another stopped.
const char* towardTheEdge(const FigureState& figure) {
    return figure.y < 3.0f ? "Up" : "Down";
}

// How far the figure went the key's way (up or down) from one state to the other, in tiles.
float distanceWalked(const std::string& key, const FigureState& before, const FigureState& after) {
    return key == "Up" ? before.y - after.y : after.y - before.y;
}

// Figures of three hit points with three homing bombs, invincible for 3 s after a hit; rounds
// restart 5 s after their end. A power-up taken does not come back within a test: a figure left
// standing on its tile would take it again, and a busy machine may take longer than the game's
// five seconds to show the first.
const std::string baseConfig =
    "[Character]\nhp=3\nnumHoming=3\ninvincibleTime=3.0\n[EndGame]\ntimeToReset=5.0\n"
    "[Powerup]\nrespawnTime=3600\n";

// The view follows the own figure, which stands in the middle of a spawn tile: the screen's middle
// row shows grass a little below the figure whichever spawn point it got.
bool showsTheMap(const Shot& shot) {
    if (shot.width != 800 || shot.height != 600) return false;
    const std::uint32_t colour = shot.at(400, 340);
    const int red = colour >> 16, green = colour >> 8 & 0xFF, blue = colour & 0xFF;
    return green > red && green > blue;
}

// Whether white text shows in the rows of the waiting notice (the frame rate stands above them).
bool showsTheWaitingNotice(const Shot& shot) {
    if (shot.width != 800 || shot.height != 600) return false;
    for (int y = 42; y < 58; ++y)
        for (int x = 20; x < 300; ++x)
            if (shot.at(x, y) == 0xFFFFFF) return true;
    return false;
}

class NetworkPlayTest : public ::testing::Test {
protected:
    struct Machine {
        ProgramRun run;
        fs::path directory;
        std::string window;
    };

    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
        if (const std::string& failure = enterOwnNetwork(); !failure.empty())
            GTEST_SKIP() << failure;
        directory = fs::temp_directory_path() /
                    ("pyrelle_network_" + std::to_string(getpid()) + "_" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(directory);
    }
    void TearDown() override {
        for (const ProgramRun& run : started)
            if (waitpid(run.pid, nullptr, WNOHANG) == 0) {
                kill(run.pid, SIGKILL);
                waitpid(run.pid, nullptr, 0);
            }
        fs::remove_all(directory);
    }

    // Starts the program in a directory of its own with the map text as map 0 and the
    // configuration added to the base one; waits for its window unless told not to.
    Machine launch(const char* program, const std::string& name, const std::string& config = "",
                   bool withWindow = true, const std::string& networkNamespace = "") {
        Machine machine;
        machine.directory = directory / name;
        prepareGameDirectory(machine.directory, PYRELLE_PROGRAM_DIR, {{0, mapText}},
                             baseConfig + "virusProb=" + std::to_string(virusProb) + "\n" + config);
        machine.run = startProgram(
            std::string(PYRELLE_PROGRAM_DIR) + "/" + program, machine.directory.string(),
            {{"SDL_VIDEODRIVER", "x11"}, {"SDL_AUDIODRIVER", "dummy"}}, networkNamespace);
        started.push_back(machine.run);
        if (!withWindow) return machine;
        std::optional<std::string> window = windowOf(machine.run.pid, 60s);
        EXPECT_TRUE(window.has_value()) << name << ": " << readFile(machine.run.stderrPath);
        machine.window = window.value_or("");
        return machine;
    }

    // The hosting program, once it serves: its window shows before its port opens, and a joining
    // program that came earlier could run out of its time to connect.
    Machine startHost(const std::string& config = "", const std::string& networkNamespace = "") {
        Machine host = launch("pyrelle-server", "host", config, true, networkNamespace);
        EXPECT_TRUE(waitForUdpPort(host.run.pid, gamePort, 60s)) << howItRuns(host);
        return host;
    }

    // A joining program that plays in the host's round: started once the host serves, and
    // answered once both machines list it (with the host's other players), so that it holds the
    // figures of the round. Its window shows the map before that.
    Machine join(const Machine& host, const std::string& name, const std::string& config = "") {
        const auto before = stateOf(host);
        const std::size_t listed = before ? before->players.size() + 1 : 0;
        Machine guest = launch("pyrelle-client", name, config);
        EXPECT_TRUE(waitFor(
            [&] {
                const auto onHost = stateOf(host);
                const auto onGuest = onHost ? stateOf(guest) : std::nullopt;
                return onHost && onGuest && onHost->players.size() == listed &&
                       onGuest->players == onHost->players;
            },
            60s))
            << name << " was not listed on both machines: " << statesNow(host, guest)
            << "the host: " << howItRuns(host) << "\n"
            << name << ": " << howItRuns(guest);
        return guest;
    }

    std::optional<MatchState> stateOf(const Machine& machine) {
        return readMatchState(machine.run.pid, machine.directory);
    }

    // Waits until both machines hold the same match, and answers the last difference found.
    std::string waitForAgreement(const Machine& a, const Machine& b,
                                 std::chrono::milliseconds limit = 60s) {
        std::string difference;
        waitFor(
            [&] {
                const auto first = stateOf(a);
                const auto second = stateOf(b);
                difference = first && second ? disagreement(*first, *second) : "no state";
                return difference.empty();
            },
            limit);
        return difference;
    }

    // Waits until the machine's state meets the test.
    template <class Test>
    bool waitForState(const Machine& machine, Test test, std::chrono::milliseconds limit) {
        return waitFor(
            [&] {
                const auto state = stateOf(machine);
                return state && test(*state);
            },
            limit);
    }

    // Presses the key on the player's window (a homing bomb's, the target's) until the judge's
    // state meets the test, and answers whether it did. A busy program may miss a press; one that
    // acted is not pressed again, since its outcome is looked for for twenty seconds.
    template <class Test>
    bool pressUntil(const Machine& player, const std::string& key, const Machine& judge,
                    Test test) {
        return pressKeyUntil(
            player.window, key,
            [&] {
                const auto state = stateOf(judge);
                return state && test(*state);
            },
            60s, 20s);
    }

    // Presses Tab on the player's window until its machine has the figure as the target of its
    // homing bombs, and answers whether it did.
    bool target(const Machine& player, int figure) {
        return pressUntil(player, "Tab", player, [figure](const MatchState& s) {
            return s.figures.count(figure) && s.figures.at(figure).targeted;
        });
    }

    // Walks the player's figure with short presses of the key, each followed by a look at the
    // judge's state, until that state meets the test, and answers whether it did. A walk ends
    // within a press of its goal however long a busy machine takes to answer: a key held until
    // the answer came would carry the figure on for seconds. A press that a busy program missed
    // is made again.
    template <class Test>
    bool walkUntil(const Machine& player, const std::string& key, const Machine& judge, Test test,
                   std::chrono::milliseconds press = 150ms) {
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        do {
            holdKey(player.window, key, press);
            const auto state = stateOf(judge);
            if (state && test(*state)) return true;
        } while (std::chrono::steady_clock::now() < deadline);
        return false;
    }

    // The host's figure of the player is no longer invincible from its last hit, so that the
    // next hit counts.
    bool waitForHarm(const Machine& host, int player) {
        return waitForState(
            host, [player](const MatchState& s) { return !s.figures.at(player).invincible; }, 60s);
    }

    // What each machine holds of the match now, for a failure's message.
    static std::string statesNow(const Machine& host, const Machine& guest) {
        return "the host holds\n" + stateTextNow(host.run.pid, host.directory) +
               "the guest holds\n" + stateTextNow(guest.run.pid, guest.directory);
    }

    // Whether the program still runs or how it ended, and what it wrote on standard error.
    static std::string howItRuns(const Machine& machine) {
        int status = 0;
        std::string how = "still running";
        if (waitpid(machine.run.pid, &status, WNOHANG) == machine.run.pid)
            how = WIFEXITED(status) ? "ended with " + std::to_string(WEXITSTATUS(status))
                                    : "ended by signal " + std::to_string(WTERMSIG(status));
        return how + "; said: " + readFile(machine.run.stderrPath);
    }

    // The program ends within the limit; answers its exit code, or -1.
    int exitOf(const Machine& machine, std::chrono::milliseconds limit = 60s) {
        return waitForExit(machine.run, limit).value_or(-1);
    }

    static bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        do {
            if (condition()) return true;
            std::this_thread::sleep_for(200ms);
        } while (std::chrono::steady_clock::now() < deadline);
        return false;
    }

    fs::path directory;
    std::vector<ProgramRun> started;
    // Map 0 of the programs launched from now on, and the share of their power-ups that are
    // infected (-1: none, 100: all).
    std::string mapText = arena;
    int virusProb = -1;
};

TEST_F(NetworkPlayTest, JoiningProgramPlaysWithTheHostAndLeavesCleanly) {
    mapText = twoApart;
    Machine host = startHost();
    Machine guest = join(host, "guest");
    const auto start = stateOf(host);
    ASSERT_TRUE(start);
    EXPECT_EQ(start->players, (Ids{hostId, 0}));
    EXPECT_EQ(waitForAgreement(host, guest), "");

    // Each walks, the guest over an extra bomb; each machine sees both walks end in the same
    // places. A walk is judged on the walker's own machine: another one walks a remote figure on
    // between two of its reports, a little past where its player stopped it.
    EXPECT_TRUE(walkUntil(guest, "Up", guest, [&](const MatchState& s) {
        return s.figures.at(0).y < start->figures.at(0).y - walkedFar &&
               s.figures.at(0).values.find("maxBombs 2") != std::string::npos;
    })) << statesNow(host, guest);
    EXPECT_TRUE(walkUntil(host, "Down", host, [&](const MatchState& s) {
        return s.figures.at(hostId).y > start->figures.at(hostId).y + walkedFar;
    })) << statesNow(host, guest);
    EXPECT_EQ(waitForAgreement(host, guest), "");
    const auto walked = stateOf(host);
    ASSERT_TRUE(walked);
    EXPECT_LT(walked->figures.at(0).y, start->figures.at(0).y - 0.5f) << "the guest walked";
    EXPECT_GT(walked->figures.at(hostId).y, start->figures.at(hostId).y + 0.5f);
    // The guest walked over an extra bomb and took it, on both machines.
    EXPECT_NE(walked->figures.at(0).values.find("maxBombs 2"), std::string::npos)
        << statesNow(host, guest);

    // The guest fires a homing bomb at its first target, the host's figure; the host picks the
    // guest as its target and fires back. Each hit shows on both machines.
    EXPECT_TRUE(pressUntil(guest, "h", host, [](const MatchState& s) {
        return s.figures.at(hostId).hp == 2;
    })) << statesNow(host, guest);
    EXPECT_TRUE(target(host, 0));
    EXPECT_TRUE(pressUntil(host, "h", guest, [](const MatchState& s) {
        return s.figures.at(0).hp == 2;
    })) << statesNow(host, guest);
    EXPECT_EQ(waitForAgreement(host, guest), "");

    // The guest quits: the host unlists it and its figure dies there (a player who left).
    EXPECT_EQ(quitWithEscape(guest.window, guest.run, 60s), std::optional<int>(0));
    EXPECT_EQ(readFile(guest.run.stderrPath), "");
    EXPECT_TRUE(waitForState(
        host, [](const MatchState& s) { return s.players == Ids{hostId} && s.figures.at(0).dead; },
        60s));

    // One delay per player state about the host's figure, in seconds: on a loopback a fraction of
    // one, stretched only by a busy machine. Delays in the wrong unit, from a wrapped clock or
    // against the sender's clock show as negative, far too large or not finite.
    std::istringstream delays(readFile((guest.directory / "OUTCLIENT.TXT").string()));
    std::vector<float> seen;
    for (float delay; delays >> delay;) {
        EXPECT_TRUE(std::isfinite(delay)) << delay;
        EXPECT_GE(delay, 0.0f);
        EXPECT_LT(delay, 10.0f);
        seen.push_back(delay);
    }
    EXPECT_TRUE(delays.eof()) << "every line a number";
    ASSERT_GT(seen.size(), 10u);
    std::nth_element(seen.begin(), seen.begin() + seen.size() / 2, seen.end());
    EXPECT_LT(seen[seen.size() / 2], 2.0f) << "the median delay";

    EXPECT_EQ(quitWithEscape(host.window, host.run, 60s), std::optional<int>(0));
    EXPECT_EQ(readFile(host.run.stderrPath), "");
    EXPECT_EQ(fs::file_size(host.directory / "OUTCLIENT.TXT"), 0u);
}

TEST_F(NetworkPlayTest, HitsDeathAndTheNextRoundAgreeOnBothMachines) {
    Machine host = startHost();
    Machine guest = join(host, "guest");
    // The host's three homing bombs, each after the guest's invincibility has run out.
    EXPECT_TRUE(target(host, 0));
    for (int hp = 2; hp >= 0; --hp) {
        EXPECT_TRUE(pressUntil(host, "h", guest, [&](const MatchState& s) {
            return s.figures.at(0).hp == hp;
        })) << hp;
        EXPECT_EQ(waitForAgreement(host, guest), "") << hp;
        if (hp > 0) {
            EXPECT_TRUE(waitForHarm(host, 0)) << hp;
        }
    }
    // The guest's figure has died; the host scores the round, and both start the next one.
    const auto scored = [](const MatchState& s) {
        return s.wins.count(hostId) && s.wins.at(hostId) == 1 && !s.figures.at(0).dead &&
               s.figures.at(0).hp == 3;
    };
    EXPECT_TRUE(waitForState(host, scored, 60s));
    EXPECT_TRUE(waitForState(guest, scored, 60s));
    EXPECT_EQ(waitForAgreement(host, guest), "");
}

TEST_F(NetworkPlayTest, VirusCaughtFromAPowerupPassesOnAndAgreesOnBothMachines) {
    // Two spawn points in one column with an infected extra bomb between them: the guest walks
    // straight at the host's figure, catches the virus on the way and passes it on by touch. The
    // virus outlasts the test, and figures without bombs make a forced-throwing virus harmless,
    // so whichever kind is drawn, nothing ends the round before the virus has passed on.
    mapText = flatMap(4, 5, {{1, 1, 'S'}, {1, 3, 'S'}, {1, 2, 'B'}});
    virusProb = 100;
    const std::string lastingVirus = "[Character]\nmaxBombs=0\n[Virus]\nlifeTime=600\n";
    Machine host = startHost(lastingVirus);
    Machine guest = join(host, "guest", lastingVirus);
    const auto virusOf = [](const FigureState& figure) {
        const std::size_t at = figure.values.find("virus ");
        return at == std::string::npos ? std::string("none") : figure.values.substr(at + 6);
    };
    const auto start = stateOf(host);
    ASSERT_TRUE(start);
    const char* towardsHost = start->figures.at(0).y < start->figures.at(hostId).y ? "Down" : "Up";
    EXPECT_TRUE(walkUntil(guest, towardsHost, host, [&](const MatchState& s) {
        return virusOf(s.figures.at(hostId)) != "-1";
    }));
    const auto infected = stateOf(host);
    ASSERT_TRUE(infected);
    EXPECT_NE(virusOf(infected->figures.at(0)), "-1") << "the guest caught it first";
    EXPECT_EQ(virusOf(infected->figures.at(hostId)), virusOf(infected->figures.at(0)))
        << "the same kind passed on";
    EXPECT_EQ(waitForAgreement(host, guest), "");
}

// Drops whatever the library object has received.
void drain(ZekClientInterface& client) {
    while (ReceivedPacket* packet = client.receive()) client.releasePacket(packet);
}

TEST_F(NetworkPlayTest, HostKeepsTheMatchGoingThroughGarbageFromAJoinedMachine) {
    Machine host = startHost();
    // A machine of the test's own joins first and gets a figure in the restarted round; the
    // joining program comes third and waits for the next round.
    ZekClientInterface* rogue = ClientServerFactory::GetZekClientInterface();
    rogue->connect("127.0.0.1", 45236, 0, 0, 1);
    ASSERT_TRUE(waitFor(
        [&] {
            drain(*rogue);
            return rogue->isConnected();
        },
        60s));
    EXPECT_TRUE(waitForState(
        host, [](const MatchState& s) { return s.figures.count(0); }, 60s));
    Machine guest = launch("pyrelle-client", "guest");
    EXPECT_TRUE(waitForState(
        host,
        [](const MatchState& s) {
            return s.players == Ids{hostId, 0, 1};
        },
        60s));

    // Messages of every kind, plain and timestamped, of every length up to the library's
    // largest, with random contents: movement reports, bomb requests and votes among them.
    std::mt19937 random(1024);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> shortLength(1, 40);
    for (int i = 0; i < 3000; ++i) {
        std::vector<std::uint8_t> bytes(i % 100 == 0 ? 1024 : shortLength(random));
        for (auto& b : bytes) b = static_cast<std::uint8_t>(byte(random));
        const auto kind = static_cast<std::uint8_t>(20 + i % 17);
        if (i % 3 == 0) bytes[0] = kind;
        if (i % 3 == 1 && bytes.size() > 5) {
            bytes[0] = NetEvent::Timestamp;
            bytes[5] = kind;
        }
        rogue->send(bytes.data(), static_cast<std::uint32_t>(bytes.size()), 0, 2, i % 4);
        if (i % 100 == 0) {
            drain(*rogue);
            std::this_thread::sleep_for(20ms);
        }
    }
    drain(*rogue);
    ClientServerFactory::DestroyZekClientInterface(rogue);

    // The rogue's leaving ends the round; the next one is the host's and the joining program's,
    // whose figure walks toward the edge.
    EXPECT_TRUE(waitFor([&] { return showsTheMap(shoot(guest.window)); }, 60s))
        << readFile(host.run.stderrPath);
    const auto placed = stateOf(guest);
    ASSERT_TRUE(placed && placed->figures.count(1));
    const std::string way = towardTheEdge(placed->figures.at(1));
    EXPECT_TRUE(walkUntil(guest, way, guest, [&](const MatchState& s) {
        return s.figures.count(1) &&
               distanceWalked(way, placed->figures.at(1), s.figures.at(1)) > 0.5f;
    }));
    EXPECT_EQ(waitForAgreement(host, guest), "");
    EXPECT_EQ(waitpid(host.run.pid, nullptr, WNOHANG), 0) << "the host has ended";
    EXPECT_EQ(readFile(host.run.stderrPath), "");
}

TEST_F(NetworkPlayTest, ThreeMachinesPlayTheNextRoundTogether) {
    Machine host = startHost();
    Machine first = join(host, "first");
    Machine second = launch("pyrelle-client", "second", "[Network]\nclientNum=2\n");
    EXPECT_TRUE(waitForState(
        host,
        [](const MatchState& s) {
            return s.players == Ids{hostId, 0, 1};
        },
        60s));

    // The host's homing bombs end the first guest's round; the next one places all three. Each
    // goes once the last has hit and the figure's invincibility has run out; the third's hit may
    // show only as the host's first won round, its dead figure gone with the round.
    EXPECT_TRUE(target(host, 0));
    for (int hp = 2; hp >= 0; --hp) {
        const auto hit = [hp](const MatchState& s) {
            const auto won = s.wins.find(hostId);
            return s.figures.at(0).hp == hp || (hp == 0 && won != s.wins.end() && won->second == 1);
        };
        EXPECT_TRUE(pressUntil(host, "h", host, hit)) << hp << "\n" << statesNow(host, first);
        if (hp > 0) {
            EXPECT_TRUE(waitForHarm(host, 0)) << hp;
        }
    }
    EXPECT_TRUE(waitFor([&] { return showsTheMap(shoot(second.window)); }, 60s));
    EXPECT_TRUE(waitForState(
        host, [](const MatchState& s) { return s.figures.size() == 3; }, 60s));

    // Each guest walks toward the edge, judged on its own machine; the other guest sees the walk
    // through the host.
    const auto before = stateOf(host);
    ASSERT_TRUE(before);
    const std::string firstWay = towardTheEdge(before->figures.at(0));
    const std::string secondWay = towardTheEdge(before->figures.at(1));
    EXPECT_TRUE(walkUntil(first, firstWay, first, [&](const MatchState& s) {
        return distanceWalked(firstWay, before->figures.at(0), s.figures.at(0)) > walkedFar;
    }));
    EXPECT_TRUE(walkUntil(second, secondWay, second, [&](const MatchState& s) {
        return distanceWalked(secondWay, before->figures.at(1), s.figures.at(1)) > walkedFar;
    }));
    EXPECT_EQ(waitForAgreement(host, first), "");
    const auto after = stateOf(host);
    ASSERT_TRUE(after);
    EXPECT_GT(distanceWalked(firstWay, before->figures.at(0), after->figures.at(0)), 0.5f)
        << firstWay;
    EXPECT_GT(distanceWalked(secondWay, before->figures.at(1), after->figures.at(1)), 0.5f)
        << secondWay;
    EXPECT_EQ(waitForAgreement(host, second), "");
    EXPECT_EQ(waitForAgreement(first, second), "");
}

// Five players on the shipped map 0, which has four spawn points: the fifth figure starts on free
// ground beside one, and every figure walks in the round. The first round is the host's and a
// guest's who then leaves; the four who joined meanwhile play the next.
TEST_F(NetworkPlayTest, FivePlayersOnMapZeroAllWalkInTheSecondRound) {
    mapText = readFile(fs::path(PYRELLE_PROGRAM_DIR) / "maps/map0.map");
    Machine host = startHost();
    Machine leaver = join(host, "leaver");
    // Each player's machine and figure: the host gives a joining machine the lowest free index
    // when it connects, so each is started once the one before is listed.
    std::vector<std::pair<Machine, int>> walkers{{host, static_cast<int>(hostId)}};
    for (int number = 2; number <= 5; ++number) {
        const auto before = stateOf(host);
        ASSERT_TRUE(before);
        Machine guest = launch("pyrelle-client", "guest" + std::to_string(number),
                               "[Network]\nclientNum=" + std::to_string(number) + "\n");
        std::optional<MatchState> listed;
        ASSERT_TRUE(waitForState(
            host,
            [&](const MatchState& s) {
                listed = s;
                return s.players.size() == before->players.size() + 1;
            },
            60s));
        for (std::uint32_t id : listed->players)
            if (std::find(before->players.begin(), before->players.end(), id) ==
                before->players.end())
                walkers.emplace_back(guest, static_cast<int>(id));
    }
    EXPECT_EQ(quitWithEscape(leaver.window, leaver.run, 60s), std::optional<int>(0));
    ASSERT_TRUE(waitForState(
        host,
        [&](const MatchState& s) { return s.players.size() == 5 && s.figures.size() == 5; }, 60s))
        << stateTextNow(host.run.pid, host.directory);
    for (std::size_t i = 1; i < walkers.size(); ++i)
        EXPECT_EQ(waitForAgreement(host, walkers[i].first), "");

    // Each player walks its figure with short presses of its own keys, one way after the other,
    // until the host has it more than half a tile from where it started. A press that a busy
    // program missed, or a way that a wall or another figure blocks, is followed by the next.
    const auto start = stateOf(host);
    ASSERT_TRUE(start);
    for (const auto& [machine, figure] : walkers) {
        const FigureState& from = start->figures.at(figure);
        float farthest = 0.0f;
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        while (farthest <= walkedFar && std::chrono::steady_clock::now() < deadline) {
            for (const char* key : {"Up", "Down", "Left", "Right"}) {
                holdKey(machine.window, key, 300ms);
                if (const auto now = stateOf(host)) {
                    const FigureState& at = now->figures.at(figure);
                    farthest =
                        std::max(farthest, std::abs(at.x - from.x) + std::abs(at.y - from.y));
                }
                if (farthest > walkedFar) break;
            }
        }
        EXPECT_GT(farthest, walkedFar) << "player " << figure << "\n"
                                       << stateTextNow(host.run.pid, host.directory);
        std::printf("player %d walked %.2f tiles from (%.3f, %.3f)\n", figure, farthest, from.x,
                    from.y);
    }
}

// A map of one tile with a spawn point: every figure of a round starts on it, and a figure, whose
// side is half the tile, lies over every other wherever it stands.
const std::string oneTile = flatMap(1, 1, {{0, 0, 'S'}});

// A joining player walks its figure over the host's, which stands, and stops there; a second
// joining machine then shows both figures where the host has them. The figures start on one spot:
// figures that meet as they walk stop at each other on the walker's machine.
TEST_F(NetworkPlayTest, AFigureThatStandsOverAnotherIsWhereTheHostHasItOnEveryMachine) {
    mapText = oneTile;
    Machine host = startHost();
    Machine walker = join(host, "walker");
    Machine watcher = launch("pyrelle-client", "watcher", "[Network]\nclientNum=2\n");
    ASSERT_TRUE(waitForState(
        host, [](const MatchState& s) { return s.players == Ids{hostId, 0, 1}; }, 60s));
    // The host loads the map again: a round of all three.
    ASSERT_TRUE(
        pressUntil(host, "0", host, [](const MatchState& s) { return s.figures.size() == 3; }));
    EXPECT_EQ(waitForAgreement(host, walker), "");
    EXPECT_EQ(waitForAgreement(host, watcher), "");
    const auto start = stateOf(host);
    ASSERT_TRUE(start);
    const FigureState& hosts = start->figures.at(hostId);

    // Short presses, each a third of a figure's side: out to one side of the host's figure, then
    // back over its middle to the other side.
    const auto walkerAt = [&](const MatchState& s) { return s.figures.at(0).x - hosts.x; };
    EXPECT_TRUE(walkUntil(
        walker, "Right", walker, [&](const MatchState& s) { return walkerAt(s) > 0.1f; }, 60ms));
    EXPECT_TRUE(walkUntil(
        walker, "Left", walker, [&](const MatchState& s) { return walkerAt(s) < -0.1f; }, 60ms))
        << statesNow(host, walker);
    float last = 1.0f;
    EXPECT_TRUE(waitForState(
        walker,
        [&](const MatchState& s) {
            const float before = std::exchange(last, walkerAt(s));
            return before == last;
        },
        60s))
        << "the walker stands";
    std::this_thread::sleep_for(1s);

    const auto onHost = stateOf(host);
    const auto onWatcher = stateOf(watcher);
    ASSERT_TRUE(onHost && onWatcher);
    EXPECT_EQ(onHost->figures.at(hostId).x, hosts.x) << "the host's figure stood";
    EXPECT_EQ(disagreement(*onHost, *onWatcher), "") << statesNow(host, watcher);
}

TEST_F(NetworkPlayTest, PlayerWhoJoinsDuringARoundWaitsForTheNext) {
    Machine host = startHost();
    Machine first = join(host, "first");
    Machine second = launch("pyrelle-client", "second", "[Network]\nclientNum=2\n");
    EXPECT_TRUE(waitFor([&] { return showsTheWaitingNotice(shoot(second.window)); }, 60s));
    EXPECT_FALSE(showsTheMap(shoot(second.window)));
    EXPECT_TRUE(waitForState(
        host,
        [](const MatchState& s) {
            return s.players == Ids{hostId, 0, 1};
        },
        60s));
    EXPECT_EQ(stateOf(host)->figures.count(1), 0u);

    // The first guest leaves: its figure dies, the round ends, and the next one has the second.
    EXPECT_EQ(quitWithEscape(first.window, first.run, 60s), std::optional<int>(0));
    EXPECT_TRUE(waitFor([&] { return showsTheMap(shoot(second.window)); }, 60s));
    EXPECT_TRUE(waitForState(
        host,
        [](const MatchState& s) {
            return s.players == Ids{hostId, 1} && s.figures.count(1);
        },
        60s));
    EXPECT_EQ(waitForAgreement(host, second), "");
}

TEST_F(NetworkPlayTest, HostThatLosesAJoiningMachineKeepsPlaying) {
    Machine host = startHost();
    Machine guest = join(host, "guest");
    kill(guest.run.pid, SIGKILL);
    // The link's time-out runs from its last acknowledgement, and on a busy machine the host's
    // passes that notice it come late.
    EXPECT_TRUE(waitForState(
        host, [](const MatchState& s) { return s.players == Ids{hostId} && s.figures.at(0).dead; },
        120s));
    EXPECT_EQ(waitpid(host.run.pid, nullptr, WNOHANG), 0) << "the host has ended";
    EXPECT_EQ(readFile(host.run.stderrPath), "");
}

TEST_F(NetworkPlayTest, JoiningProgramThatLosesItsHostSaysSo) {
    Machine host = startHost();
    Machine guest = join(host, "guest");
    kill(host.run.pid, SIGKILL);
    EXPECT_EQ(exitOf(guest, 45s), 1);
    // Whichever notices first: the link's own time-out, which grows with the round trips it has
    // seen (on a busy machine past ten seconds), or the game's ten seconds without a packet.
    EXPECT_THAT(readFile(guest.run.stderrPath),
                ::testing::AnyOf(
                    "Super Pyrelle Error: The connection has been lost\n",
                    "Super Pyrelle Error: Server is not responding - no game packets have been "
                    "received for 10 seconds.  This is tantamount to disconnection.\n"));
}

TEST_F(NetworkPlayTest, JoiningProgramWithoutAHostGivesUpAfterFiveSeconds) {
    Machine guest = launch("pyrelle-client", "guest");
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(exitOf(guest, 30s), 1);
    EXPECT_GE(std::chrono::steady_clock::now() - started, 4s);
    EXPECT_EQ(readFile(guest.run.stderrPath),
              "Super Pyrelle Error: Failed to connect to specified IP (No response received in 5 "
              "seconds).  Restart client application to try again.\n");
}

TEST_F(NetworkPlayTest, FullHostRefusesAnotherJoiningProgram) {
    Machine host = startHost();
    // Fifteen machines fill the host's sixteen places beside its own player, one after the other.
    std::vector<ZekClientInterface*> others;
    for (int i = 0; i < 15; ++i) {
        ZekClientInterface* other = ClientServerFactory::GetZekClientInterface();
        others.push_back(other);
        other->connect("127.0.0.1", 45236, 0, 0, 1);
        ASSERT_TRUE(waitFor(
            [&] {
                while (ReceivedPacket* packet = other->receive()) other->releasePacket(packet);
                return other->isConnected();
            },
            60s))
            << i;
    }

    Machine guest = launch("pyrelle-client", "guest");
    EXPECT_EQ(exitOf(guest), 1);
    EXPECT_EQ(readFile(guest.run.stderrPath),
              "Super Pyrelle Error: The server you are connecting to is full\n");
    for (ZekClientInterface* other : others) ClientServerFactory::DestroyZekClientInterface(other);
    EXPECT_EQ(waitpid(host.run.pid, nullptr, WNOHANG), 0) << "the host has ended";
}

// The host's machine in a network namespace of its own, joined by a veth pair to a second one; the
// joining machine reaches it through a relay of the test's on 127.0.0.1 whose host side sends from
// the second namespace. The relay delays every datagram, each way, by 100 ms ± 20 ms (each its
// own, so that one may overtake another) and loses 5 % of them, from a seeded generator: the two
// machines as far apart as a bad connection puts them. The addresses exist only inside the two
// namespaces.
class SlowLink {
public:
    static constexpr const char* hostAddress = "10.199.16.1";
    static constexpr std::uint16_t port = 45236;

    SlowLink()
        : id(std::to_string(getpid())),
          hostSpace("pyrelle-host-" + id),
          guestSpace("pyrelle-guest-" + id) {
        const std::string hostEnd = "pyh" + id, guestEnd = "pyg" + id;
        const std::string commands[] = {
            "ip netns add " + hostSpace,
            "ip netns add " + guestSpace,
            "ip link add " + hostEnd + " type veth peer name " + guestEnd,
            "ip link set " + hostEnd + " netns " + hostSpace,
            "ip link set " + guestEnd + " netns " + guestSpace,
            "ip -n " + hostSpace + " addr add " + hostAddress + "/24 dev " + hostEnd,
            "ip -n " + guestSpace + " addr add 10.199.16.2/24 dev " + guestEnd,
            "ip -n " + hostSpace + " link set " + hostEnd + " up",
            "ip -n " + guestSpace + " link set " + guestEnd + " up",
        };
        for (const std::string& command : commands) {
            if (std::system((command + " >/dev/null 2>&1").c_str()) == 0) continue;
            failure = "cannot run \"" + command + "\" (needs root and iproute2)";
            return;
        }
        const int hostSide = socketIn(guestSpace);
        if (hostSide < 0) return;
        sockaddr_in host{};
        host.sin_family = AF_INET;
        host.sin_port = htons(port);
        inet_pton(AF_INET, hostAddress, &host.sin_addr);
        relay.emplace(
            port, host, hostSide,
            [this](nettest::Relay::Direction) {
                return std::chrono::nanoseconds(80ms) + std::chrono::microseconds(jitter(random));
            },
            [this](nettest::Relay::Direction, const std::uint8_t*, std::size_t) {
                return loss(random);
            });
    }
    ~SlowLink() {
        relay.reset();
        // The veth pair goes with its namespaces.
        std::system(("ip netns del " + hostSpace + " >/dev/null 2>&1").c_str());
        std::system(("ip netns del " + guestSpace + " >/dev/null 2>&1").c_str());
    }
    SlowLink(const SlowLink&) = delete;
    SlowLink& operator=(const SlowLink&) = delete;

    // Whether the relay stands on port 45236 of 127.0.0.1, where the joining program looks for
    // its host.
    bool relays() const { return relay && relay->port() == port; }
    // Datagrams the link has lost so far.
    int lost() const { return relay ? relay->dropped() : 0; }

    const std::string id;
    const std::string hostSpace;
    const std::string guestSpace;
    // Why the namespaces could not be made; empty when they stand.
    std::string failure;

private:
    // A UDP socket of the namespace: this thread steps into it to open the socket, and back.
    static int socketIn(const std::string& space) {
        const int own = open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
        const int other = open(("/var/run/netns/" + space).c_str(), O_RDONLY | O_CLOEXEC);
        int fd = -1;
        if (own >= 0 && other >= 0 && setns(other, CLONE_NEWNET) == 0) {
            fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            if (setns(own, CLONE_NEWNET) != 0) std::abort();  // the test's sockets need its own
        }
        if (own >= 0) close(own);
        if (other >= 0) close(other);
        return fd;
    }

    // Used by the relay's thread alone.
    std::mt19937 random{45236};
    std::uniform_int_distribution<int> jitter{0, 40000};
    std::bernoulli_distribution loss{0.05};
    std::optional<nettest::Relay> relay;
};

TEST_F(NetworkPlayTest, MatchAgreesOverADelayingAndLosingLink) {
    SlowLink link;
    if (!link.failure.empty()) GTEST_SKIP() << link.failure;
    ASSERT_TRUE(link.relays()) << "no relay on port 45236 of 127.0.0.1";
    mapText = twoApart;
    Machine host = startHost("", link.hostSpace);
    Machine guest = join(host, "guest");
    const auto sameMatch = [&] { return waitForAgreement(host, guest, 60s); };
    // Each step is taken once its outcome shows on both machines, each holding both figures (a
    // joining machine holds fewer between the host's start of a round and its last figure).
    const auto bothHold =
        [&](const std::function<bool(const MatchState&)>& test) -> ::testing::AssertionResult {
        const auto met = [&](const MatchState& s) {
            return s.figures.count(0) && s.figures.count(hostId) && test(s);
        };
        if (waitForState(host, met, 60s) && waitForState(guest, met, 60s))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << statesNow(host, guest) << "the host: " << howItRuns(host)
               << "\nthe guest: " << howItRuns(guest);
    };
    ASSERT_EQ(sameMatch(), "");

    // The guest walks onto the extra bomb above it, the host onto the speed below it.
    EXPECT_TRUE(walkUntil(guest, "Up", guest, [](const MatchState& s) {
        return s.figures.at(0).values.find("maxBombs 2") != std::string::npos;
    }));
    EXPECT_TRUE(walkUntil(host, "Down", host, [](const MatchState& s) {
        return s.figures.at(hostId).values.find("speed 3.25") != std::string::npos;
    }));
    EXPECT_TRUE(bothHold([](const MatchState& s) {
        return s.figures.at(0).values.find("maxBombs 2") != std::string::npos &&
               s.figures.at(hostId).values.find("speed 3.25") != std::string::npos;
    }));
    EXPECT_EQ(sameMatch(), "");

    // The guest's homing bomb hits the host's figure.
    EXPECT_TRUE(pressUntil(guest, "h", host,
                           [](const MatchState& s) { return s.figures.at(hostId).hp == 2; }));
    EXPECT_TRUE(bothHold([](const MatchState& s) { return s.figures.at(hostId).hp == 2; }));
    EXPECT_EQ(sameMatch(), "");

    // The host's three, each once the last hit shows on both machines and the guest's figure is
    // no longer invincible: the third kills it on both.
    EXPECT_TRUE(target(host, 0));
    for (int hp = 2; hp >= 0; --hp) {
        if (hp < 2) {
            EXPECT_TRUE(waitForHarm(host, 0)) << hp;
        }
        EXPECT_TRUE(pressUntil(host, "h", host, [hp](const MatchState& s) {
            return s.figures.at(0).hp == hp;
        })) << hp;
        EXPECT_TRUE(bothHold([hp](const MatchState& s) {
            return s.figures.at(0).hp == hp && s.figures.at(0).dead == (hp == 0);
        })) << hp;
        EXPECT_EQ(sameMatch(), "") << hp;
    }

    // The host scores the round on both machines, and both start the next one.
    EXPECT_TRUE(bothHold([](const MatchState& s) {
        const auto winsOf = [&](int player) {
            return s.wins.count(player) ? s.wins.at(player) : 0;
        };
        return winsOf(hostId) == 1 && winsOf(0) == 0 && !s.figures.at(0).dead &&
               s.figures.at(0).hp == 3 && s.figures.at(hostId).hp == 3;
    }));
    EXPECT_EQ(sameMatch(), "");
    EXPECT_GT(link.lost(), 0);
}

}  // namespace
