// The Game's send operations hand each message, written as its kind's bytes, to the library
// object of its kind with the kind's fixed send values.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "framework/config_file.h"
#include "framework/globals.h"
#include "match/game.h"
#include "match/game_message_sending.h"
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
class GameSendTest : public ::testing::Test {
protected:
    struct Settings {
        ConfigFile file{"no such file.cfg"};
        Settings() { config = &file; }
        ~Settings() { config = nullptr; }
    } settings;
    Game game{ProgramRole::Local};
    FakeNetwork network;
};

auto valuesOf(const SentMessage& sent) {
    return std::tie(sent.priority, sent.reliability, sent.channel, sent.target, sent.broadcast,
                    sent.last);
}

struct Expected {
    bool fromHost;
    int priority, reliability, channel;
    int target = -1, broadcast = -1, last = -1;
};

TEST_F(GameSendTest, EachOperationSendsItsKindThroughItsObjectWithItsValues) {
    struct Case {
        std::string name;
        // Sends a message and answers its bytes.
        std::function<Bytes(Game&)> send;
        Expected expected;
    };
    const Case cases[] = {
        {"round start",
         sending(&Game::sendRoundStart, RoundStartMessage{.mapNumber = 3}),
         {true, 0, 3, 0, noPlayerId, 1, 1}},
        {"character spawn",
         sending(&Game::sendCharacterSpawn, CharacterSpawnMessage{.playerId = 4, .x = 2.0f}),
         {true, 0, 3, 0, noPlayerId, 1, 1}},
        {"map vote", sending(&Game::sendMapVote, MapVoteMessage{.mapNumber = 7}), {false, 2, 2, 0}},
        {"player state",
         [](Game& g) {
             const PlayerStateMessage m{.sendTime = 99, .playerId = 5, .x = 1.0f, .moving = 1};
             g.sendPlayerState(m, 5);
             return bytesOf(m);
         },
         {true, 1, 1, 0, 5, 1, 0}},
        {"throw request",
         sending(&Game::sendThrowRequest, ThrowRequestMessage{.power = 0.5f}),
         {false, 1, 2, 0}},
        {"new thrown bomb",
         sending(&Game::sendNewThrownBomb, NewThrownBombMessage{.sendTime = 1, .ownerId = 2}),
         {true, 1, 2, 0, noPlayerId, 1, 0}},
        {"thrown bomb bounce",
         sending(&Game::sendThrownBombBounce, ThrownBombBounceMessage{.networkId = 300}),
         {true, 1, 1, 2, noPlayerId, 1, 0}},
        {"homing bomb exploded",
         sending(&Game::sendHomingBombExploded, HomingBombExplodedMessage{.tileRow = 4}),
         {true, 1, 2, 0, noPlayerId, 1, 0}},
        {"homing request",
         sending(&Game::sendHomingRequest, HomingRequestMessage{.targetId = 15}),
         {false, 0, 2, 0}},
        {"new homing bomb",
         sending(&Game::sendNewHomingBomb, NewHomingBombMessage{.sendTime = 2, .ownerId = 15}),
         {true, 0, 2, 0, noPlayerId, 1, 0}},
        {"homing position",
         sending(&Game::sendHomingPosition, HomingPositionMessage{.sendTime = 3, .x = 6.0f}),
         {true, 1, 1, 3, noPlayerId, 1, 0}},
        {"power-up taken: virus caught",
         sending(&Game::sendPowerupTaken, PowerupTakenMessage{.sendTime = 4, .playerId = 1}),
         {true, 0, 2, 0, noPlayerId, 1, 0}},
        {"infection",
         sending(&Game::sendInfection, InfectionMessage{.sendTime = 5, .virusKind = 3}),
         {true, 1, 2, 0, noPlayerId, 1, 0}},
        {"character hit",
         sending(&Game::sendCharacterHit, CharacterHitMessage{.playerId = 2}),
         {true, 0, 2, 0, noPlayerId, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        network.server.sent.clear();
        network.client.sent.clear();
        const Bytes bytes = c.send(game);
        const Expected& e = c.expected;
        const auto& sent = e.fromHost ? network.server.sent : network.client.sent;
        EXPECT_TRUE((e.fromHost ? network.client.sent : network.server.sent).empty());
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].bytes, bytes);
        EXPECT_EQ(valuesOf(sent[0]),
                  std::tie(e.priority, e.reliability, e.channel, e.target, e.broadcast, e.last));
    }
}

TEST_F(GameSendTest, APowerupsStatChangeGoesOutAsTheVirusFormButForTheLastValue) {
    const PowerupTakenMessage message{.sendTime = 7, .playerId = 3, .powerupIndex = 4, .kind = 250};
    game.sendPowerupTaken(message);
    sendFromHost(message, noPlayerId, statChangeLast);
    const auto& sent = network.server.sent;
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].bytes, sent[0].bytes);
    EXPECT_EQ(sent[0].last, 0);
    EXPECT_EQ(sent[1].last, 1);
    SentMessage statChange = sent[1];
    statChange.last = sent[0].last;
    EXPECT_EQ(valuesOf(statChange), valuesOf(sent[0]));
}

}  // namespace
