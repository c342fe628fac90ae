// The joining machine's movement report leaves with its own figure's position at the moment of
// sending, on a match that joined a round as the host announced it.
#include <gtest/gtest.h>

#include <cstdint>
#include <tuple>
#include <vector>

#include "match/game_messages.h"
#include "tests/match/game/game_fixture.h"
#include "world/character.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

class ClientStateTest : public GameTest {};

TEST_F(ClientStateTest, AReportLeavesWithTheOwnFiguresCurrentPosition) {
    startGame(ProgramRole::Client);
    joinRound(3, 0, {15, 3});
    ASSERT_NE(inspect().ownController(), nullptr);
    Character* own = game->getCharacter(3);
    ASSERT_NE(own, nullptr);
    own->setPosition(2.5f, 1.25f);
    ASSERT_EQ(own->getPosition()->x, 2.5f);
    testClient().sent.clear();

    // Built with zero in the position, as the controller builds it.
    game->sendClientState(ClientStateMessage{.sendTime = 0x01020304, .direction = 2, .moving = 1});

    ASSERT_EQ(testClient().sent.size(), 1u);
    const SentMessage& sent = testClient().sent[0];
    // 2.5 = 00 00 20 40, 1.25 = 00 00 A0 3F.
    EXPECT_EQ(sent.bytes,
              (Bytes{11, 4, 3, 2, 1, 25, 2, 1, 0x00, 0x00, 0x20, 0x40, 0x00, 0x00, 0xA0, 0x3F}));
    EXPECT_EQ(std::tie(sent.priority, sent.reliability, sent.channel), std::tuple(0, 2, 0));
    EXPECT_TRUE(testServer().sent.empty());
}

TEST_F(ClientStateTest, WithoutAnOwnFigureNothingIsReported) {
    startGame(ProgramRole::Client);
    testClient().connected = true;
    testClient().ownIndex = 3;
    game->sendClientState(ClientStateMessage{.direction = 1, .moving = 1});
    EXPECT_TRUE(testClient().sent.empty());
    EXPECT_EQ(game->getCharacter(3), nullptr);
}

}  // namespace
