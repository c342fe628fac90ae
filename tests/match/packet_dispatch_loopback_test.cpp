// The dispatch with the real library objects, over 127.0.0.1.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "match/multiplayer.h"
#include "recording_game.h"
#include "tests/support/loopback.h"

namespace {

// Runs passes of the game's packet processing until the condition holds (passUntil).
bool processUntil(RecordingGame& game, const std::function<bool()>& done) {
    return passUntil([&] { game.processPackets(); }, done);
}

bool called(const RecordingGame& game, const std::string& operation) {
    for (const std::string& call : game.calls)
        if (call == operation) return true;
    return false;
}

TEST(PacketDispatchLoopback, EventsAndMessagesFromBothObjectsReachTheirOperations) {
    RecordingGame game;
    const std::uint16_t hostPort = freeUdpPort();
    ASSERT_TRUE(serverInterface->start(16, 0, 1, hostPort));

    // A joining machine arrives at the game's server and sends a map vote.
    ZekClientInterface* joiner = ClientServerFactory::GetZekClientInterface();
    ASSERT_TRUE(joiner->connect(" 127.0.0.1 ", hostPort, 0, 0, 1));
    ASSERT_TRUE(processUntil(game, [&] { return called(game, "onNewConnection"); }));
    const std::uint16_t joinerIndex = game.lastSender;
    // The joiner's own program takes its acceptance, which makes it connected.
    ASSERT_TRUE(processUntil(game, [&] {
        if (ReceivedPacket* packet = joiner->receive()) joiner->releasePacket(packet);
        return joiner->isConnected();
    }));
    EXPECT_EQ(joiner->getOwnPlayerIndex(), joinerIndex);
    const std::uint8_t vote[] = {24, 3};
    joiner->send(vote, sizeof vote, 2, 2, 0);
    ASSERT_TRUE(processUntil(game, [&] { return called(game, "onMapVote"); }));
    EXPECT_EQ(game.lastSender, joinerIndex);

    // The game's client object joins another host, which sends it a timestamped player state.
    ZekServerInterface* otherHost = ClientServerFactory::GetZekServerInterface();
    const std::uint16_t otherPort = freeUdpPort();
    ASSERT_TRUE(otherHost->start(16, 0, 1, otherPort));
    ASSERT_TRUE(clientInterface->connect("127.0.0.1", otherPort, 0, 0, 1));
    ASSERT_TRUE(processUntil(game, [&] { return called(game, "onConnectionAccepted"); }));
    std::uint8_t state[17] = {11, 0, 0, 0, 0, 26, 4};
    otherHost->send(state, sizeof state, 1, 2, 0, noPlayerId, 1, 0);
    ASSERT_TRUE(processUntil(game, [&] { return called(game, "onPlayerState"); }));

    game.calls.clear();
    joiner->disconnect();
    ASSERT_TRUE(processUntil(game, [&] { return called(game, "onPlayerDisconnected"); }));
    EXPECT_EQ(game.lastSender, joinerIndex);
    EXPECT_EQ(game.calls, (std::vector<std::string>{"onPlayerDisconnected"}));

    ClientServerFactory::DestroyZekClientInterface(joiner);
    ClientServerFactory::DestroyZekServerInterface(otherHost);
}

}  // namespace
