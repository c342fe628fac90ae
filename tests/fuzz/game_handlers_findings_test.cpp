// Inputs that the game handlers' fuzz target found, replayed on a joining machine in a round.
#include <gtest/gtest.h>

#include "direction.h"
#include "homing_bomb.h"
#include "match/game/game_fixture.h"

namespace {

constexpr std::uint8_t own = 1;
constexpr std::uint8_t other = 0;

class GameHandlersFindingsTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_FALSE(startGame(ProgramRole::Client).loadMap(0));
        joinRound(own, 0, {other, own});
        ASSERT_TRUE(inspect().inGame());
    }
};

// A send time one tick after this machine's clock reads as the oldest one there is: 2^32 - 1
// ticks, over 49 days ago. A homing bomb advanced by all of that on a joining machine, which
// waits for the host's word past the fuse, gave off 50 sparks for every second of it: some two
// hundred million particles from one packet. It is advanced by one second at most.
TEST_F(GameHandlersFindingsTest, HomingBombOfAnOldSendTimeGivesOffTheSparksOfASecondAtMost) {
    const std::uint32_t oldest = timer.getTime() + 1;
    receive(messageBytes(NewHomingBombMessage{.sendTime = oldest,
                                              .networkId = 7,
                                              .x = 2.5f,
                                              .y = 0.5f,
                                              .direction = DownRight,
                                              .blastSize = 2,
                                              .fuse = 0.5f,
                                              .speed = 3.0f,
                                              .targetId = own,
                                              .ownerId = other}));
    ASSERT_NE(dynamic_cast<HomingBomb*>(inspect().networkObjects()[7]), nullptr);
    EXPECT_LE(inspect().effects().size(), 50u);

    receive(messageBytes(HomingPositionMessage{
        .sendTime = timer.getTime() + 1, .networkId = 7, .x = 3.0f, .y = 0.5f}));
    EXPECT_LE(inspect().effects().size(), 100u);
}

}  // namespace
