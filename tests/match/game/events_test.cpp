// The library's events about connections: an answer to a joining machine, a refusal or a kick, a
// player who leaves or is lost.
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "world/character.h"

namespace {

TEST_F(GameTest, PlayerWhoLeavesOrIsLostIsUnlistedItsFigureKilledAndItsLeavingAnnounced) {
    // Both events must take the same path, so each runs on a fresh host.
    for (std::uint8_t event : {NetEvent::PlayerDisconnected, NetEvent::ConnectionLost}) {
        Game& match = startGame(ProgramRole::Server);
        ASSERT_FALSE(match.loadMap(0));
        receive({NetEvent::NewConnection}, 3);
        receive({NetEvent::NewConnection}, 4);
        testServer().sent.clear();

        receive({event}, 3);
        // The host's own id 15 stays first, and the remaining player keeps its place.
        EXPECT_EQ(inspect().playerIds(), (std::vector<std::uint32_t>{15, 4})) << int(event);
        // The figure is reported dead and the leaving message is sent only after a step.
        step();
        EXPECT_TRUE(match.getCharacter(3)->isDead());
        ASSERT_EQ(testServer().sent.size(), 1u);
        // The single message sent ends with the leaving player's id, 3.
        EXPECT_EQ(testServer().sent[0].bytes, (std::vector<std::uint8_t>{21, 3}));

        // Player 4 joined during the round and has no figure: nothing to announce.
        receive({event}, 4);
        // After both players leave, only the host is listed.
        EXPECT_EQ(inspect().playerIds(), (std::vector<std::uint32_t>{15}));
        EXPECT_EQ(testServer().sent.size(), 1u);
        // Each iteration ends its match, so the next startGame begins clean.
        endGame();
    }
}

TEST_F(GameTest, JoiningMachineEndsWhenRefusedKickedOrCutOffButTakesItsAcceptance) {
    const struct {
        std::uint8_t event;
        const char* failure;
    } cases[] = {
        {NetEvent::ServerFull, "The server you are connecting to is full"},
        {NetEvent::Kicked, "You have been kicked by the server"},
        {NetEvent::ConnectionLost, "The connection has been lost"},
        {NetEvent::ConnectionAccepted, ""},
        {NetEvent::Event10, ""},
        {NetEvent::Event12, ""},
    };
    // Each case gets its own joining machine, because a failure ends the match.
    for (const auto& c : cases) {
        Game& match = startGame(ProgramRole::Client);
        ASSERT_FALSE(match.loadMap(0));
        // This marker value shows whether handling the event touched the silence time.
        inspect().silenceTime() = 1.0f;
        // An empty failure text means the event did not end the machine.
        EXPECT_EQ(failureOf([&] { receive({c.event}); }), c.failure) << int(c.event);
        // Every event except acceptance leaves the machine still trying to connect, including the
        // ones that fail nothing.
        EXPECT_EQ(inspect().tryingToConnect(), c.event != NetEvent::ConnectionAccepted);
        EXPECT_EQ(inspect().silenceTime(), 1.0f) << "a library event is no game packet";
        endGame();
    }
}

}  // namespace
