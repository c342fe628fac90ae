// The Game's send operations hand each message, written as its kind's bytes, to the library
// object of its direction: the host's announcements to every joined machine through the server
// object, a joining machine's reports and requests to the host through the client object.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "framework/globals.h"
#include "local_game_test.h"
#include "match/game.h"
#include "tests/match/fake_zekorum.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

template <class Message>
Bytes bytesOf(const Message& message) {
    const MessageBytes<Message> bytes = writeMessage(message);
    return {bytes.begin(), bytes.end()};
}

// Sends the message with the operation and answers the bytes it should go out as.
template <class Message>
std::function<Bytes(Game&)> sending(void (Game::*send)(const Message&), Message message) {
    return [send, message](Game& g) {
        (g.*send)(message);
        return bytesOf(message);
    };
}

// A local match, with the fake library objects in place of the ones it built.
class GameSendTest : public LocalGameTest {
protected:
    FakeNetwork network;
};

enum class To { JoinedMachines, Host };

TEST_F(GameSendTest, EachOperationHandsItsMessageOnceToTheObjectOfItsDirection) {
    struct Case {
        std::string name;
        // Sends a message and answers its bytes.
        std::function<Bytes(Game&)> send;
        To to;
        // Only the corrections of what the joining machines reckon themselves may be lost: a
        // newer one follows. Whatever makes, ends or changes something must arrive.
        bool mayBeLost = false;
        // The player that a host's message skips.
        int target = noPlayerId;
    };
    const Case cases[] = {
        {"round start", sending(&Game::sendRoundStart, RoundStartMessage{.mapNumber = 3}),
         To::JoinedMachines},
        {"character spawn",
         sending(&Game::sendCharacterSpawn, CharacterSpawnMessage{.playerId = 4, .x = 2.0f}),
         To::JoinedMachines},
        {"map vote", sending(&Game::sendMapVote, MapVoteMessage{.mapNumber = 7}), To::Host},
        {"player state: every machine but the described player's own",
         [](Game& g) {
             const PlayerStateMessage m{.sendTime = 99, .playerId = 5, .x = 1.0f, .moving = 1};
             g.sendPlayerState(m, 5);
             return bytesOf(m);
         },
         To::JoinedMachines, true, 5},
        {"throw request", sending(&Game::sendThrowRequest, ThrowRequestMessage{.power = 0.5f}),
         To::Host},
        {"new thrown bomb",
         sending(&Game::sendNewThrownBomb, NewThrownBombMessage{.sendTime = 1, .ownerId = 2}),
         To::JoinedMachines},
        {"thrown bomb bounce",
         sending(&Game::sendThrownBombBounce, ThrownBombBounceMessage{.networkId = 300}),
         To::JoinedMachines, true},
        {"homing bomb exploded",
         sending(&Game::sendHomingBombExploded, HomingBombExplodedMessage{.tileRow = 4}),
         To::JoinedMachines},
        {"homing request", sending(&Game::sendHomingRequest, HomingRequestMessage{.targetId = 15}),
         To::Host},
        {"new homing bomb",
         sending(&Game::sendNewHomingBomb, NewHomingBombMessage{.sendTime = 2, .ownerId = 15}),
         To::JoinedMachines},
        {"homing position",
         sending(&Game::sendHomingPosition, HomingPositionMessage{.sendTime = 3, .x = 6.0f}),
         To::JoinedMachines, true},
        {"power-up taken: virus caught",
         sending(&Game::sendPowerupTaken, PowerupTakenMessage{.sendTime = 4, .playerId = 1}),
         To::JoinedMachines},
        {"infection",
         sending(&Game::sendInfection, InfectionMessage{.sendTime = 5, .virusKind = 3}),
         To::JoinedMachines},
        {"character hit", sending(&Game::sendCharacterHit, CharacterHitMessage{.playerId = 2}),
         To::JoinedMachines},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        network.server.sent.clear();
        network.client.sent.clear();
        const Bytes bytes = c.send(game);
        const bool toHost = c.to == To::Host;
        EXPECT_TRUE((toHost ? network.server.sent : network.client.sent).empty());
        const auto& sent = toHost ? network.client.sent : network.server.sent;
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].bytes, bytes);
        EXPECT_EQ(sent[0].reliability == 1, c.mayBeLost);
        if (toHost) continue;
        EXPECT_EQ(sent[0].broadcast, 1);
        EXPECT_EQ(sent[0].target, c.target);
    }
}

TEST_F(GameSendTest, APowerupsStatChangeGoesOutAsTheVirusFormButForTheLastValue) {
    const PowerupTakenMessage message{.sendTime = 7, .playerId = 3, .powerupIndex = 4, .kind = 250};
    game.sendPowerupTaken(message);
    game.sendPowerupStatChange(message);
    const auto& sent = network.server.sent;
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].bytes, sent[0].bytes);
    EXPECT_EQ(sent[0].last, 0);
    EXPECT_EQ(sent[1].last, 1);
    SentMessage statChange = sent[1];
    statChange.last = sent[0].last;
    const auto valuesOf = [](const SentMessage& m) {
        return std::tie(m.priority, m.reliability, m.channel, m.target, m.broadcast, m.last);
    };
    EXPECT_EQ(valuesOf(statChange), valuesOf(sent[0]));
}

}  // namespace
