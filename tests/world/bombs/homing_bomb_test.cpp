// Homing bombs: the walk along the path finder's route to the target's tile and the explosion
// there, a new route when the target changes tiles, routes around and over higher tiles, the fuse
// on the host, and a joining machine's copy without extent.
#include "world/homing_bomb.h"

#include <limits>
#include <string>
#include <vector>

#include "bombs_fixture.h"
#include "match/game_messages.h"
#include "world/character.h"
#include "world/map.h"

namespace {

const std::vector<std::string> flat8 = {"00000000", "00000000", "00000000"};

class HomingBombTest : public BombsFixture {
protected:
    // A homing bomb as a figure fires it: centred on the tile, going for the second figure.
    HomingBomb* fired(int column, int row, float fuse = 100.0f) {
        return fire(Rect{column + 0.25f, row + 0.25f, 0.5f, 0.5f}, fuse);
    }
    HomingBomb* fire(const Rect& rect, float fuse) {
        auto* bomb = new HomingBomb(rect, 2, 1, fuse, 3.0f, figure(1));
        game->addEntity(bomb);
        return bomb;
    }

    // Steps the match until the bomb has gone (at most 400 steps), noting before each step where
    // it stands and how high; answers the steps taken.
    int walk(HomingBomb* bomb) {
        int steps = 0;
        while (bombsInPlay() > 0 && steps < 400) {
            track.push_back(*bomb->getPosition());
            heights.push_back(bomb->getZ());
            step();
            ++steps;
        }
        return steps;
    }

    std::vector<Rect> track;
    std::vector<float> heights;
};

TEST_F(HomingBombTest, WalksToAStillTargetsTileAndExplodesPastItsCentre) {
    playOn(flat8, {0, 0}, {6, 1});
    placed(1, 6.25f, 1.25f);
    HomingBomb* bomb = fired(1, 1);
    // Five tiles at 3 tiles per second: its centre passes 6.5 in the 105th step of 0.048 tiles.
    EXPECT_EQ(walk(bomb), 105);
    ASSERT_FALSE(explosions().empty());
    EXPECT_EQ(explosions().front(), (ExplosionAt{6, 1, 0}));
    for (const Rect& rect : track) EXPECT_FLOAT_EQ(rect.y, 1.25f);  // on the track of row 1
}

TEST_F(HomingBombTest, BuiltOnTheTargetsTileExplodesInItsFirstUpdate) {
    playOn(flat8, {0, 0}, {6, 1});
    placed(1, 3.25f, 2.25f);
    EXPECT_EQ(walk(fired(3, 2)), 1);
    EXPECT_EQ(explosions().front(), (ExplosionAt{3, 2, 0}));
}

TEST_F(HomingBombTest, PlansAgainWhenTheTargetChangesTiles) {
    playOn(flat8, {0, 0}, {6, 1});
    placed(1, 6.25f, 1.25f);
    HomingBomb* bomb = fired(1, 1);
    step(30);
    placed(1, 4.25f, 2.25f);
    walk(bomb);
    EXPECT_EQ(explosions().front(), (ExplosionAt{4, 2, 0}));
}

TEST_F(HomingBombTest, GoesRoundAWallThroughItsGap) {
    playOn({"00020000", "00020000", "00000000"}, {0, 2}, {6, 0});
    placed(1, 6.25f, 0.25f);
    HomingBomb* bomb = fired(1, 0);
    walk(bomb);
    EXPECT_EQ(explosions().front(), (ExplosionAt{6, 0, 0}));
    bool throughGap = false;
    // Its height is that of the ground under it from its first update on.
    for (std::size_t i = 1; i < track.size(); ++i) {
        const Point centre = track[i].getCenter();
        EXPECT_EQ(heights[i], 0.0f) << centre.x << ", " << centre.y;
        throughGap = throughGap || (static_cast<int>(centre.x) == 3 && centre.y > 2.0f);
    }
    EXPECT_TRUE(throughGap);
}

TEST_F(HomingBombTest, ClimbsOverAWallWithoutGapStandingOnItsTop) {
    playOn({"00020000", "00020000", "00020000"}, {0, 2}, {6, 0});
    placed(1, 6.25f, 1.25f);
    HomingBomb* bomb = fired(1, 1);
    walk(bomb);
    EXPECT_EQ(explosions().front(), (ExplosionAt{6, 1, 0}));
    float highest = 0.0f;
    for (float height : heights) highest = std::max(highest, height);
    EXPECT_EQ(highest, 2.0f);
}

TEST_F(HomingBombTest, HostsFuseExplodesItOnTheWayAndAnnouncesIt) {
    playOn(flat8, {0, 0}, {7, 2});
    placed(1, 7.25f, 2.25f);
    HomingBomb* bomb = fired(0, 1, 0.05f);
    const std::uint16_t id = bomb->getId();
    EXPECT_EQ(walk(bomb), 4);
    EXPECT_EQ(explosions().front(), (ExplosionAt{0, 1, 0}));
    const auto announced = sentOfKind(network->server.sent, 30);
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(readMessage<HomingBombExplodedMessage>(announced[0].bytes)->networkId, id);
}

TEST_F(HomingBombTest, JoiningMachinesCopyWalksPastItsFuseToTheEndOfItsRoute) {
    playOn(flat8, {0, 0}, {6, 1});
    placed(1, 6.25f, 1.25f);
    joinHost(true);
    // As the host's message builds it: the point of its position, without extent.
    HomingBomb* copy = fire(Rect{1.5f, 1.5f, 0.0f, 0.0f}, 0.05f);
    walk(copy);
    joinHost(false);
    EXPECT_GT(track.size(), 100u);
    for (const Rect& rect : track) EXPECT_EQ(rect.y, 1.5f);
    EXPECT_EQ(explosions().front(), (ExplosionAt{6, 1, 0}));
}

TEST_F(HomingBombTest, RefusesAPositionOffTheMap) {
    playOn(flat8, {0, 0}, {6, 1});
    HomingBomb* bomb = fired(1, 1);
    bomb->setRect(3.5f, 2.5f, 0.0f, 0.0f);
    const Rect placed = *bomb->getPosition();
    EXPECT_EQ(placed.x, 3.5f);
    EXPECT_EQ(placed.y, 2.5f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float offMap[][2] = {{-0.5f, 1.5f}, {8.0f, 1.5f}, {3.5f, 3.0f}, {nan, 1.5f}, {1.5f, nan}};
    for (const auto& point : offMap) {
        bomb->setRect(point[0], point[1], 0.0f, 0.0f);
        EXPECT_EQ(bomb->getPosition()->x, placed.x);
        EXPECT_EQ(bomb->getPosition()->y, placed.y);
    }
}

}  // namespace
