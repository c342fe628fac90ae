// libFuzzer entry point for every game-message handler of the match, on a host and on a joining
// machine: the match is built on the stand-ins of the networking library, with the framework on
// the headless SDL drivers and the game's own data, in a round on a small map. Any packets are
// then handed to its dispatch, with fixed steps of the world between them; a packet may end the
// match with the game's own error (TezException), never with a crash.
//
// The input: a role byte (even: host, odd: joining machine), then records, each a length byte
// and, for a length above 0, a sender byte and that many bytes of packet; a length of 0 is one
// fixed step of the world.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/globals.h"
#include "framework/park_miller_random.h"
#include "framework/tez_exception.h"
#include "match/game.h"
#include "match/program_role.h"
#include "programs/start_up.h"
#include "tests/match/fake_zekorum.h"

namespace {

// A small map with spawn points for every player of the round, and power-ups.
constexpr int roundMap = 7;
// The joining player on the host; this machine's own player on a joining machine.
constexpr std::uint8_t guest = 0;
constexpr std::uint8_t ownPlayer = 1;
constexpr std::uint16_t hostPlayer = 15;
// Steps of the world per input at most, so that no input runs for long.
constexpr int maxSteps = 64;

std::vector<std::string> packetLog;

// The host's stand-in server comes up when it is started.
class StartingServer : public FakeServer {
public:
    using FakeServer::FakeServer;
    bool start(int, int, int, std::uint16_t) override {
        running = true;
        return true;
    }
};

FakeServer& fakeServer() {
    return *static_cast<FakeServer*>(serverInterface);
}

FakeClient& fakeClient() {
    return *static_cast<FakeClient*>(clientInterface);
}

void fail(const char* what) {
    std::fprintf(stderr, "game_handlers_fuzz: %s\n", what);
    std::exit(1);
}

// The framework as the programs' start-up builds it, once for the whole run, in the run directory
// with the game's configuration; the match that it builds is replaced for each input.
void startFramework() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (chdir(PYRELLE_FUZZ_RUN_DIR) != 0) fail("no run directory");
    try {
        startUp(GetModuleHandleA(nullptr), SW_SHOWNORMAL);
    } catch (const TezException& failure) {
        fail(failure.getMessage().c_str());
    }
    delete game;
    game = nullptr;
}

// What the match sent and received so far is not kept: a long run would fill the memory.
void forgetSent() {
    fakeServer().sent.clear();
    fakeClient().sent.clear();
    packetLog.clear();
}

// Hands the packet to the match as the library would, from the sender.
void receive(std::vector<std::uint8_t> bytes, std::uint16_t sender) {
    if (game->isServerRunning())
        fakeServer().packets.add(std::move(bytes), sender);
    else
        fakeClient().packets.add(std::move(bytes), sender);
    game->processPackets();
    forgetSent();
}

std::vector<std::uint8_t> spawnBytes(std::uint8_t player, float x) {
    const auto bytes = writeMessage(
        CharacterSpawnMessage{.playerId = player, .x = x, .y = 1.5f, .w = 0.35f, .h = 0.35f});
    return {bytes.begin(), bytes.end()};
}

// The host with a joining player, or a joining machine in a round of the host, itself and another
// player; every figure on the map.
void startRound(bool host) {
    game = new Game(host ? ProgramRole::Server : ProgramRole::Client);
    const bool loadFailed = game->loadMap(roundMap);
    if (loadFailed) fail("the map does not load");
    if (host) {
        receive({NetEvent::NewConnection}, guest);
        return;
    }
    fakeClient().connected = true;
    fakeClient().ownIndex = ownPlayer;
    receive({NetEvent::ConnectionAccepted}, ownPlayer);
    receive({RoundStartMessage::messageKind.id, roundMap, 3}, hostPlayer);
    for (std::uint8_t player : {std::uint8_t{hostPlayer}, guest, ownPlayer})
        receive(spawnBytes(player, 1.5f + player % 4), hostPlayer);
}

}  // namespace

// Start-up builds a match of the local program, which the inputs do not use.
extern const ProgramRole programRole = ProgramRole::Local;

ZekServerInterface* ClientServerFactory::GetZekServerInterface() {
    return new StartingServer(packetLog);
}

ZekClientInterface* ClientServerFactory::GetZekClientInterface() {
    return new FakeClient(packetLog);
}

void ClientServerFactory::DestroyZekServerInterface(ZekServerInterface* server) {
    delete server;
}

void ClientServerFactory::DestroyZekClientInterface(ZekClientInterface* client) {
    delete client;
}

// The paths that the fuzzer's arguments name (corpus folders and inputs, where findings go),
// made absolute: the match reads its data relative to the run directory, which becomes the
// working directory.
void makePathsAbsolute(int argc, char** argv) {
    static std::vector<std::string> absolute;
    absolute.reserve(argc);
    const std::string here = std::filesystem::current_path().string() + "/";
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        std::size_t path = 0;
        for (const char* option : {"-artifact_prefix=", "-exact_artifact_path=", "-dict="}) {
            if (argument.starts_with(option)) path = std::strlen(option);
        }
        if ((path == 0 && argument.starts_with("-")) || argument.size() == path ||
            argument[path] == '/')
            continue;
        absolute.push_back(argument.insert(path, here));
        argv[i] = absolute.back().data();
    }
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    makePathsAbsolute(*argc, *argv);
    startFramework();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The same input plays the same way every time.
    std::srand(1);
    seedRandom(1);
    startRound(data[0] % 2 == 0);
    try {
        int steps = 0;
        for (std::size_t at = 1; at < size;) {
            const std::size_t length = data[at++];
            if (length == 0) {
                if (++steps > maxSteps) break;
                game->update(stepSeconds);
                forgetSent();
                continue;
            }
            // The library hands over no empty packet.
            if (at + 1 >= size) break;
            const std::uint16_t sender = data[at++];
            const std::size_t end = at + length < size ? at + length : size;
            receive({data + at, data + end}, sender);
            at = end;
        }
    } catch (const TezException&) {
        // The match ends with its error, as the program would.
    }
    delete game;
    game = nullptr;
    return 0;
}
