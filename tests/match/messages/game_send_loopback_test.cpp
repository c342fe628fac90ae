// What the other machines get of the Game's messages, with the real library objects over
// 127.0.0.1: the match's server object hosts two joining machines of the test, and its client
// object joins a host of the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "framework/globals.h"
#include "local_game_test.h"
#include "match/game.h"
#include "tests/support/loopback.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Received {
    std::uint16_t sender;
    Bytes bytes;
};

// Takes every waiting packet of the object, keeping the game messages (ids from 20 on).
template <class LibraryObject>
void takeMessages(LibraryObject* object, std::vector<Received>& into) {
    while (ReceivedPacket* packet = object->receive()) {
        if (Multiplayer::packetId(packet) >= 20)
            into.push_back({packet->sender, Bytes(packet->bytes, packet->bytes + packet->length)});
        object->releasePacket(packet);
    }
}

std::vector<Received> ofKind(const std::vector<Received>& messages, std::uint8_t kind) {
    std::vector<Received> found;
    for (const Received& message : messages) {
        const ReceivedPacket packet{message.sender, message.bytes.data(),
                                    static_cast<std::uint32_t>(message.bytes.size())};
        if (Multiplayer::packetId(&packet) == kind) found.push_back(message);
    }
    return found;
}

// A joining machine of the test.
struct Joiner {
    ZekClientInterface* client = ClientServerFactory::GetZekClientInterface();
    std::vector<Received> received;
    ~Joiner() { ClientServerFactory::DestroyZekClientInterface(client); }
};

using GameSendLoopbackTest = LocalGameTest;

TEST_F(GameSendLoopbackTest, TheHostsMessagesReachEveryJoinedMachineButTheTarget) {
    const std::uint16_t port = freeUdpPort();
    ASSERT_TRUE(serverInterface->start(16, 0, 1, port));
    Joiner first, second;
    std::vector<Received> atHost;
    const auto pass = [&] {
        takeMessages(serverInterface, atHost);
        takeMessages(first.client, first.received);
        takeMessages(second.client, second.received);
    };
    ASSERT_TRUE(first.client->connect("127.0.0.1", port, 0, 0, 1));
    ASSERT_TRUE(second.client->connect("127.0.0.1", port, 0, 0, 1));
    ASSERT_TRUE(passUntil(
        pass, [&] { return first.client->isConnected() && second.client->isConnected(); }));

    // A timestamped announcement arrives at both with its marker, kind and fields, its send time
    // placed in the receiver's clock, never later than the arrival.
    const NewThrownBombMessage bomb{.ownerId = 2, .networkId = 0x1234, .power = 1.5f};
    const MessageBytes<NewThrownBombMessage> written = writeMessage(bomb);
    game.sendNewThrownBomb(bomb);
    ASSERT_TRUE(passUntil(pass, [&] {
        return !ofKind(first.received, 28).empty() && !ofKind(second.received, 28).empty();
    }));
    for (Joiner* joiner : {&first, &second}) {
        const std::uint32_t now = timer.getTime();
        const Bytes got = ofKind(joiner->received, 28).at(0).bytes;
        ASSERT_EQ(got.size(), written.size());
        EXPECT_EQ(got[0], NetEvent::Timestamp);
        EXPECT_TRUE(std::equal(got.begin() + 5, got.end(), written.begin() + 5));
        const auto time = readMessage<NewThrownBombMessage>(got)->sendTime;
        EXPECT_GE(static_cast<std::int32_t>(now - time), 0)
            << "sent at " << time << ", now " << now;
    }

    // A player state skips the machine of the player it describes. It may be lost, so it goes
    // again until the other machine has one; a reliable message sent after it then reaches both.
    const std::uint16_t described = first.client->getOwnPlayerIndex();
    ASSERT_TRUE(passUntil(
        [&] {
            game.sendPlayerState(PlayerStateMessage{.playerId = 1}, described);
            pass();
        },
        [&] { return !ofKind(second.received, 26).empty(); }));
    game.sendCharacterHit(CharacterHitMessage{.playerId = 1});
    ASSERT_TRUE(passUntil(pass, [&] {
        return !ofKind(first.received, 36).empty() && !ofKind(second.received, 36).empty();
    }));
    EXPECT_TRUE(ofKind(first.received, 26).empty());
    EXPECT_EQ(ofKind(first.received, 36).at(0).bytes, (Bytes{36, 1}));
    // Nothing of the host's own messages comes back to it.
    EXPECT_TRUE(atHost.empty());
}

TEST_F(GameSendLoopbackTest, AJoiningMachinesMessagesReachTheHostFromItsPlayer) {
    ZekServerInterface* host = ClientServerFactory::GetZekServerInterface();
    const std::uint16_t port = freeUdpPort();
    ASSERT_TRUE(host->start(16, 0, 1, port));
    std::vector<Received> atHost, atJoiner;
    const auto pass = [&] {
        takeMessages(host, atHost);
        takeMessages(clientInterface, atJoiner);
    };
    ASSERT_TRUE(clientInterface->connect("127.0.0.1", port, 0, 0, 1));
    ASSERT_TRUE(passUntil(pass, [&] { return clientInterface->isConnected(); }));

    game.sendMapVote(MapVoteMessage{.mapNumber = 7});
    game.sendThrowRequest(ThrowRequestMessage{.power = 0.5f});
    ASSERT_TRUE(passUntil(pass, [&] { return atHost.size() == 2; }));
    EXPECT_EQ(atHost[0].bytes, (Bytes{24, 7}));
    EXPECT_EQ(atHost[1].bytes, (Bytes{27, 0x00, 0x00, 0x00, 0x3F}));
    for (const Received& message : atHost)
        EXPECT_EQ(message.sender, clientInterface->getOwnPlayerIndex());
    EXPECT_TRUE(atJoiner.empty());

    clientInterface->disconnect();
    ClientServerFactory::DestroyZekServerInterface(host);
}

}  // namespace
