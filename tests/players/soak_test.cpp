// A host and three joining machines on loopback, each played by scripted key presses for a
// while (PYRELLE_SOAK_SECONDS, two minutes unless set) on a field with power-ups of every kind:
// none of them crashes, none's memory grows, every joining machine keeps holding the host's
// figures' lives and values (power-ups and viruses taken) all through, at the end every
// machine that plays holds the same round as the host, and Escape ends every program, one that
// waits for its first round too.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <random>
#include <thread>

#include "player_screen.h"
#include "tests/programs/game_directory.h"
#include "tests/programs/network_state.h"
#include "tests/programs/own_network.h"
#include "tests/programs/program_process.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A field of 8 by 6 with four spawn points, power-ups next to them and in the middle, and figures
// of two hit points with bombs of a short fuse, so that rounds end and begin all through the soak.
// The figures keep the default of 50 homing bombs, above its cap of 9.
const std::string arena = flatMap(8, 6,
                                  {{1, 1, 'S'},
                                   {6, 1, 'S'},
                                   {1, 4, 'S'},
                                   {6, 4, 'S'},
                                   {2, 1, 'B'},
                                   {1, 2, 'D'},
                                   {5, 1, 'D'},
                                   {6, 2, 'B'},
                                   {2, 4, 'H'},
                                   {1, 3, 'E'},
                                   {5, 4, 'G'},
                                   {6, 3, 'T'},
                                   {3, 2, 'Z'},
                                   {4, 3, 'B'},
                                   {4, 2, 'D'},
                                   {3, 3, 'H'}});
const std::string config =
    "[Character]\nhp=2\ninvincibleTime=1.0\ndetonationDelay=1.5\n[EndGame]\ntimeToReset=2.0\n";

// The figures' lives and values on two machines, their places left out: during play a joining
// machine's copy of a walking figure trails the host's by the network's delay.
std::string valuesDisagreement(MatchState a, MatchState b) {
    for (MatchState* state : {&a, &b})
        for (auto& [id, figure] : state->figures) figure.x = figure.y = 0.0f;
    return disagreement(a, b);
}

// The host's match as the machines in its round hold it: the host lists every player that has
// joined, but a round holds figures of those listed at its start alone, and a joining machine in
// it lists just those; the others wait for the next round.
MatchState theRound(MatchState host) {
    std::erase_if(host.players,
                  [&](std::uint32_t id) { return !host.figures.count(static_cast<int>(id)); });
    return host;
}

struct Machine {
    std::string name;
    fs::path directory;
    ProgramRun run;
    std::string window;
    std::vector<long> resident;
};

class SoakTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
        if (const std::string& failure = enterOwnNetwork(); !failure.empty())
            GTEST_SKIP() << failure;
        directory = fs::temp_directory_path() / ("pyrelle_soak_" + std::to_string(getpid()));
        fs::create_directories(directory);
    }
    void TearDown() override {
        std::vector<ProgramRun> runs;
        for (const Machine& machine : machines) runs.push_back(machine.run);
        killRemaining(runs);
        fs::remove_all(directory);
    }

    // A joining machine names itself by its own "clientNum".
    Machine& launch(const char* program, const std::string& name, int clientNumber) {
        Machine machine{name, directory / name, {}, "", {}};
        prepareGameDirectory(
            machine.directory, PYRELLE_PROGRAM_DIR, {{0, arena}},
            config + "[Network]\nclientNum=" + std::to_string(clientNumber) + "\n");
        machine.run = startProgram(std::string(PYRELLE_PROGRAM_DIR) + "/" + program,
                                   machine.directory.string(),
                                   {{"SDL_VIDEODRIVER", "x11"}, {"SDL_AUDIODRIVER", "dummy"}});
        machines.push_back(machine);
        Machine& started = machines.back();
        started.window = windowOf(started.run.pid, 60s).value_or("");
        EXPECT_FALSE(started.window.empty()) << name << ": " << readFile(started.run.stderrPath);
        return started;
    }

    bool allRunning() {
        for (const Machine& machine : machines)
            if (waitpid(machine.run.pid, nullptr, WNOHANG) != 0) {
                ADD_FAILURE() << machine.name << " ended: " << readFile(machine.run.stderrPath);
                return false;
            }
        return true;
    }

    // Every joining machine that holds the host's round (its map and players) holds its
    // figures' lives and values too, or comes to: what is on its way arrives within moments, but
    // a virus passed on by touch runs its whole life (20 s) on a joining machine, where the
    // message gives no remaining life. The first states that stay apart are kept in the test's
    // working directory.
    void expectValuesAgree() {
        for (std::size_t guest = 1; guest < machines.size(); ++guest) {
            std::string difference;
            waitFor(
                [&] {
                    const auto host = readMatchState(machines[0].run.pid, machines[0].directory);
                    const auto other =
                        readMatchState(machines[guest].run.pid, machines[guest].directory);
                    if (!host || !other) return false;
                    const MatchState round = theRound(*host);
                    const bool sameRound =
                        round.map == other->map && round.players == other->players;
                    difference = sameRound ? valuesDisagreement(round, *other) : "";
                    return difference.empty();
                },
                60s);
            EXPECT_EQ(difference, "") << machines[guest].name;
            if (!difference.empty() && !keptDisagreement) keepStates(machines[guest]);
        }
    }
    void keepStates(const Machine& guest) {
        keptDisagreement = true;
        for (const Machine* machine : std::initializer_list<const Machine*>{&machines[0], &guest})
            fs::copy_file(machine->directory / "pyrelle-state.txt",
                          "soak_disagreement_" + machine->name + ".txt",
                          fs::copy_options::overwrite_existing);
    }

    fs::path directory;
    std::vector<Machine> machines;
    bool keptDisagreement = false;
};

// Under the address sanitizer the programs hold freed memory back in quarantine, and their
// resident memory grows by design: memory is judged in the other builds.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool memoryIsQuarantined = true;
#else
constexpr bool memoryIsQuarantined = false;
#endif

int soakSeconds() {
    const char* text = std::getenv("PYRELLE_SOAK_SECONDS");
    return text ? std::max(10, std::atoi(text)) : 120;
}

TEST_F(SoakTest, HostAndThreeJoiningMachinesPlayOnWithFlatMemoryInTheSameRound) {
    launch("pyrelle-server", "host", 1);
    // The host's window opens before its data loads and its port opens: it serves once it draws
    // its figure.
    ASSERT_TRUE(waitFor([&] { return suitColoursShown(shoot(machines[0].window)) >= 1; }, 60s))
        << readFile(machines[0].run.stderrPath);
    for (int client = 1; client <= 3; ++client) {
        launch("pyrelle-client", "guest" + std::to_string(client), client);
        ASSERT_TRUE(waitFor(
            [&] {
                const auto state = readMatchState(machines[0].run.pid, machines[0].directory);
                return state && state->players.size() == static_cast<std::size_t>(client + 1);
            },
            60s))
            << "guest " << client
            << " was not listed on the host: " << readFile(machines.back().run.stderrPath);
    }
    ASSERT_EQ(machines.size(), 4u);
    for (Machine& machine : machines) ASSERT_FALSE(machine.window.empty());

    // Walks, throws, homing bombs and target picks in turn on every machine.
    const char* const keys[] = {"Up", "Down", "Left", "Right", "Shift_L", "h", "Tab"};
    std::mt19937 random(17);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(soakSeconds());
    auto nextSample = std::chrono::steady_clock::now();
    auto nextComparison = nextSample + 10s;
    while (std::chrono::steady_clock::now() < end && allRunning()) {
        if (std::chrono::steady_clock::now() >= nextSample) {
            for (Machine& machine : machines)
                machine.resident.push_back(residentKiB(machine.run.pid).value_or(0));
            nextSample += 5s;
        }
        if (std::chrono::steady_clock::now() >= nextComparison) {
            expectValuesAgree();
            nextComparison = std::chrono::steady_clock::now() + 10s;
        }
        for (Machine& machine : machines) {
            const char* key = keys[random() % std::size(keys)];
            holdKey(machine.window, key, std::chrono::milliseconds(100 + random() % 400));
        }
    }
    ASSERT_TRUE(allRunning());
    for (Machine& machine : machines) keepShot(machine.window, "soak_" + machine.name);

    // Memory: after the first fifth (warming up), the largest later sample stays within an
    // eighth (and 4 MiB) of the first.
    for (const Machine& machine : machines) {
        const std::vector<long>& samples = machine.resident;
        ASSERT_GE(samples.size(), 3u);
        const std::size_t warm = samples.size() / 5;
        const long first = samples[warm];
        const long largest = *std::max_element(samples.begin() + warm, samples.end());
        std::cout << machine.name << ": resident " << samples.front() << " KiB at the start, "
                  << first << " KiB warm, " << largest << " KiB at most, " << samples.back()
                  << " KiB at the end; every 5 s:";
        for (const long sample : samples) std::cout << " " << sample;
        std::cout << std::endl;
        if (!memoryIsQuarantined) {
            EXPECT_LE(largest, first + first / 8 + 4096) << machine.name;
        }
    }

    // Left alone, every joining machine comes to hold the host's round: the same map, players,
    // figures and their places and values. On a busy machine the round of the host and the first
    // joining machine may not have ended in the soak's time: the machines that joined during it
    // then still wait for the next, holding no figure.
    for (std::size_t guest = 1; guest < machines.size(); ++guest) {
        std::string difference;
        EXPECT_TRUE(waitFor(
            [&] {
                const auto host = readMatchState(machines[0].run.pid, machines[0].directory);
                const auto other =
                    readMatchState(machines[guest].run.pid, machines[guest].directory);
                if (!host || !other) {
                    difference = "no state";
                    return false;
                }
                const MatchState round = theRound(*host);
                const bool waitsForTheNextRound =
                    other->figures.empty() && round.players.size() < host->players.size();
                difference = waitsForTheNextRound ? "" : disagreement(round, *other);
                return difference.empty();
            },
            60s))
            << machines[guest].name << ": " << difference << "\nhost:\n"
            << stateTextNow(machines[0].run.pid, machines[0].directory) << "\n"
            << machines[guest].name << ":\n"
            << stateTextNow(machines[guest].run.pid, machines[guest].directory);
    }

    for (auto machine = machines.rbegin(); machine != machines.rend(); ++machine) {
        EXPECT_EQ(quitWithEscape(machine->window, machine->run, 60s), std::optional<int>(0))
            << machine->name;
        EXPECT_EQ(readFile(machine->run.stderrPath), "") << machine->name;
    }
}

}  // namespace
