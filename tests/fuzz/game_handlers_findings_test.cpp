// Inputs that the game handlers' fuzz target found, replayed on a joining machine in a round.
#include <gtest/gtest.h>

#include <set>

#include "tests/match/game/game_fixture.h"
#include "world/direction.h"
#include "world/entity.h"
#include "world/homing_bomb.h"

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

    // The host's announcement of homing bomb 7, fired by the other player at this machine's.
    static NewHomingBombMessage homingBomb(float fuse, float speed) {
        return {.networkId = 7,
                .x = 2.5f,
                .y = 0.5f,
                .direction = DownRight,
                .blastSize = 2,
                .fuse = fuse,
                .speed = speed,
                .targetId = own,
                .ownerId = other};
    }
};

// A send time one tick after this machine's clock reads as the oldest one there is: 2^32 - 1
// ticks, over 49 days ago. A homing bomb advanced by all of that on a joining machine, which
// waits for the host's word past the fuse, gave off 50 sparks for every second of it: some two
// hundred million particles from one packet. It is advanced by one second at most.
TEST_F(GameHandlersFindingsTest, HomingBombOfAnOldSendTimeGivesOffTheSparksOfASecondAtMost) {
    NewHomingBombMessage announced = homingBomb(0.5f, 3.0f);
    announced.sendTime = timer.getTime() + 1;
    receive(messageBytes(announced));
    ASSERT_NE(dynamic_cast<HomingBomb*>(inspect().networkObjects()[7]), nullptr);
    EXPECT_LE(inspect().effects().size(), 50u);

    receive(messageBytes(HomingPositionMessage{
        .sendTime = timer.getTime() + 1, .networkId = 7, .x = 3.0f, .y = 0.5f}));
    EXPECT_LE(inspect().effects().size(), 100u);
}

// A homing bomb announced at a speed of 1e21 tiles a second, or placed far off the map by a
// position message, walked to coordinates that no tile index holds (converting them to one is
// undefined). Both messages are dropped: a bomb walks a tile per fixed step at most, and stands
// on the map.
TEST_F(GameHandlersFindingsTest, HomingBombTooFastOrPlacedOffTheMapIsRefused) {
    NewHomingBombMessage announced = homingBomb(3.0f, 1e21f);
    receive(messageBytes(announced));
    EXPECT_EQ(inspect().networkObjects().count(7), 0u);

    announced.speed = 3.0f;
    receive(messageBytes(announced));
    auto* bomb = dynamic_cast<HomingBomb*>(inspect().networkObjects()[7]);
    ASSERT_NE(bomb, nullptr);
    const Rect before = *bomb->getPosition();
    receive(messageBytes(HomingPositionMessage{.networkId = 7, .x = -1.6e35f, .y = 0.5f}));
    EXPECT_EQ(bomb->getPosition()->x, before.x);
    step();
}

// A library event that a joining machine never gets: a new connection in the middle of the
// host's announcement of a round. It reloaded the map, whose power-ups the round's end of
// announcement then handed to the match a second time: each was listed, and deleted, twice.
TEST_F(GameHandlersFindingsTest, MapReloadedDuringARoundsAnnouncementListsEachPowerupOnce) {
    receive({RoundStartMessage::messageKind.id, 7, 2});
    receive({NetEvent::NewConnection}, 16);
    receive(characterSpawnBytes(other, 2.0f, 3.0f, 0));
    receive(characterSpawnBytes(own, 3.0f, 3.0f, 0));
    std::set<Entity*> listed;
    for (const auto& entity : game->getEntities()) EXPECT_TRUE(listed.insert(entity.get()).second);
    EXPECT_FALSE(inspect().powerups().empty());
}

}  // namespace
