// Thrown bombs: the arc and where it lands, bounces off higher tiles, the map's edge and figures
// (announced by the host and followed by the joining machines), the landing height, the size
// classes and the thrower's bomb count.
#include "world/thrown_bomb.h"

#include <algorithm>
#include <string>
#include <vector>

#include "bombs_fixture.h"
#include "match/game_messages.h"
#include "world/character.h"

namespace {

const std::vector<std::string> flat24 = {std::string(24, '0'), std::string(24, '0'),
                                         std::string(24, '0'), std::string(24, '0'),
                                         std::string(24, '0')};

class ThrownBombTest : public BombsFixture {
protected:
    // A bomb of the first figure, thrown from the thrower's rectangle (x, y, 0.5, 0.5) with a
    // fuse that outlasts every flight; the match owns it, the test steps it.
    ThrownBomb* thrown(float x, float y, int direction, float power, std::uint8_t size = 1) {
        auto* bomb =
            new ThrownBomb(Rect{x, y, 0.5f, 0.5f}, direction, 1.0f, 100.0f, power, size, figure(0));
        game->addEntity(bomb);
        return bomb;
    }

    // Steps the bomb until it lands (its height stops changing at the ground); answers the
    // number of the update in which it landed, 0 when it had not landed after 400.
    static int landing(ThrownBomb* bomb, float ground = 0.0f) {
        for (int update = 1; update <= 400; ++update) {
            bomb->update(stepSeconds);
            if (bomb->getZ() == ground) return update;
        }
        return 0;
    }
};

// The update that would take the bomb below the ground turns it back and leaves it where it was
// (the ground is higher than the bomb); the next one lands it there. So the bomb lies where the
// update before the turn put it.
struct ArcCase {
    float power;
    int direction;
    int landingUpdate;
    // Along the throw axis, from the thrower's corner.
    float distance;
};

class ArcTest : public ThrownBombTest, public ::testing::WithParamInterface<ArcCase> {};

TEST_P(ArcTest, LandsAtItsDistanceInItsUpdate) {
    const ArcCase& c = GetParam();
    playOn(flat24, {23, 0}, {23, 4});
    const float cornerX = 12.0f;
    const float cornerY = 2.0f;
    ThrownBomb* bomb = thrown(c.direction == 2 ? 1.0f : cornerX, cornerY, c.direction, c.power);
    EXPECT_FLOAT_EQ(bomb->getZ(), 4.1f);
    EXPECT_EQ(landing(bomb), c.landingUpdate);
    const Rect landed = *bomb->getPosition();
    const float along[4] = {cornerX - landed.x, cornerY - landed.y, landed.x - 1.0f,
                            landed.y - cornerY};
    EXPECT_NEAR(along[c.direction], c.distance, 0.01f);
    for (int i = 0; i < 20; ++i) bomb->update(stepSeconds);
    EXPECT_EQ(bomb->getPosition()->x, landed.x);
    EXPECT_EQ(bomb->getPosition()->y, landed.y);
    EXPECT_EQ(bomb->getZ(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Bombs, ArcTest,
                         ::testing::Values(ArcCase{0.2f, 0, 69, 1.255f},
                                           ArcCase{0.2f, 1, 69, 1.255f},
                                           ArcCase{0.2f, 2, 69, 1.255f},
                                           ArcCase{0.2f, 3, 69, 1.255f},
                                           ArcCase{1.0f, 2, 214, 19.852f}));

struct BounceCase {
    const char* name;
    std::vector<std::string> heights;
    float throwerX;
    int direction;
    // The bomb never passes this x; it lands beyond landsBeyond, on the thrower's other side.
    float limit;
    float landsBeyond;
};

class BounceTest : public ThrownBombTest, public ::testing::WithParamInterface<BounceCase> {};

TEST_P(BounceTest, TurnsBackInFlightOnTheSameArc) {
    const BounceCase& c = GetParam();
    playOn(c.heights, {9, 0}, {9, 2});
    ThrownBomb* bomb = thrown(c.throwerX, 1.25f, c.direction, 0.3f);
    // The same throw with nothing in its way: the heights of the two stay the same.
    ThrownBomb* twin = thrown(5.0f, 1.25f, c.direction, 0.3f);
    const float sign = c.direction == 2 ? 1.0f : -1.0f;
    float reach = -100.0f;
    int turnedAt = 0;
    for (int update = 1; update <= 400 && bomb->getZ() > 0.0f; ++update) {
        bomb->update(stepSeconds);
        twin->update(stepSeconds);
        reach = std::max(reach, sign * bomb->getPosition()->x);
        if (turnedAt == 0 && bomb->getDirection() != c.direction) turnedAt = update;
        if (bomb->getZ() > 0.0f) {
            ASSERT_EQ(bomb->getZ(), twin->getZ()) << update;
        }
    }
    EXPECT_GT(turnedAt, 0);
    EXPECT_GT(landing(bomb), 0);
    EXPECT_LT(reach, sign * c.limit);
    EXPECT_GT(reach, sign * c.limit - 0.1f);
    EXPECT_GT(-sign * bomb->getPosition()->x, -sign * c.landsBeyond);
}

INSTANTIATE_TEST_SUITE_P(
    Bombs, BounceTest,
    ::testing::Values(
        // It would clear a tile of height 9 at the top of its arc, but meets it lower.
        BounceCase{
            "OffAHigherTile", {"0090000000", "0090000000", "0090000000"}, 1.0f, 2, 2.0f, 1.0f},
        BounceCase{
            "OffTheMapsEdge", {"0000000000", "0000000000", "0000000000"}, 0.3f, 0, 0.0f, 1.0f}),
    [](const ::testing::TestParamInfo<BounceCase>& info) { return std::string(info.param.name); });

TEST_F(ThrownBombTest, LandsOnTheFirstGroundThatReachesItsHeight) {
    playOn({"0033333333", "0033333333", "0033333333"}, {9, 0}, {9, 2});
    ThrownBomb* bomb = thrown(1.0f, 1.25f, 2, 0.3f);
    EXPECT_GT(landing(bomb, 3.0f), 0);
    EXPECT_GT(bomb->getPosition()->x, 2.0f);
    EXPECT_LT(bomb->getPosition()->x, 3.0f);
}

TEST_F(ThrownBombTest, HostBouncesItOffAFigureAndTheJoiningMachinesFollow) {
    playOn(flat24, {23, 0}, {23, 4});
    ThrownBomb* hosts = thrown(5.0f, 2.0f, 2, 0.5f);
    for (int i = 0; i < 30; ++i) hosts->update(stepSeconds);
    Character* target = placed(1, hosts->getPosition()->x, 2.0f);
    const float top = target->getZ() + target->getHeight();
    hosts->onCollision(target);
    EXPECT_FLOAT_EQ(hosts->getZ(), top + 0.3f);
    EXPECT_EQ(hosts->getDirection(), 0);

    const auto bounces = sentOfKind(network->server.sent, 29);
    ASSERT_EQ(bounces.size(), 1u);
    const auto message = readMessage<ThrownBombBounceMessage>(bounces[0].bytes);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->networkId, hosts->getId());
    EXPECT_EQ(message->startX, hosts->getPosition()->x);
    EXPECT_EQ(message->startY, hosts->getPosition()->y);
    EXPECT_FLOAT_EQ(message->startZ, top + 0.3f);
    EXPECT_FLOAT_EQ(message->age, 30 * stepSeconds);

    // A joining machine's copy, flown the same way, gets the bounce by message and flies on
    // exactly as the host's bomb does; a figure's touch does not bounce it there.
    joinHost(true);
    ThrownBomb* copy = thrown(5.0f, 2.0f, 2, 0.5f);
    for (int i = 0; i < 30; ++i) copy->update(stepSeconds);
    copy->onCollision(target);
    EXPECT_EQ(copy->getDirection(), 2);
    copy->confirmBounce(message->age, message->startX, message->startY, message->startZ);
    for (int i = 0; i < 40; ++i) {
        hosts->update(stepSeconds);
        copy->update(stepSeconds);
        ASSERT_EQ(copy->getPosition()->x, hosts->getPosition()->x) << i;
        ASSERT_EQ(copy->getZ(), hosts->getZ()) << i;
    }
    joinHost(false);
}

TEST_F(ThrownBombTest, CopyBuiltLateCatchesUpWithTheHostsBomb) {
    playOn(flat24, {23, 0}, {23, 4});
    ThrownBomb* hosts = thrown(5.0f, 2.0f, 2, 0.5f);
    for (int i = 0; i < 3; ++i) hosts->update(stepSeconds);
    ThrownBomb* copy = thrown(5.0f, 2.0f, 2, 0.5f);
    copy->catchUp(0.05f);  // three steps of 0.016 s
    EXPECT_EQ(copy->getPosition()->x, hosts->getPosition()->x);
    EXPECT_EQ(copy->getZ(), hosts->getZ());
}

TEST_F(ThrownBombTest, CatchingUpLeavesTheExplosionToTheMatchsStep) {
    playOn(flat24, {23, 0}, {23, 4});
    auto* copy = new ThrownBomb(Rect{5.0f, 2.0f, 0.5f, 0.5f}, 2, 1.0f, 0.1f, 0.5f, 1, figure(0));
    game->addEntity(copy);
    copy->catchUp(100.0f);
    EXPECT_TRUE(explosions().empty());
    EXPECT_EQ(bombsInPlay(), 1);
    step();
    EXPECT_EQ(bombsInPlay(), 0);
    EXPECT_EQ(explosions().size(), 5u);
}

TEST_F(ThrownBombTest, LandedBombNoLongerBouncesOffFigures) {
    playOn(flat24, {23, 0}, {23, 4});
    ThrownBomb* bomb = thrown(5.0f, 2.0f, 2, 0.2f);
    ASSERT_GT(landing(bomb), 0);
    const int direction = bomb->getDirection();
    bomb->onCollision(figure(1));
    EXPECT_EQ(bomb->getDirection(), direction);
    EXPECT_EQ(bomb->getZ(), 0.0f);
    EXPECT_TRUE(sentOfKind(network->server.sent, 29).empty());
}

TEST_F(ThrownBombTest, SizeClassSetsExtentAndHeight) {
    playOn(flat24, {23, 0}, {23, 4});
    struct {
        std::uint8_t size;
        float side;
        float height;
        bool smallest;
    } const classes[] = {{1, 0.0f, 0.1f, true},
                         {2, 0.25f, 1.5f, false},
                         {3, 0.4f, 2.0f, false},
                         {4, 0.5f, 3.0f, false},
                         {7, 0.5f, 3.0f, false}};
    for (const auto& c : classes) {
        ThrownBomb* bomb = thrown(4.0f, 2.0f, 2, 0.2f, c.size);
        const Rect rect = *bomb->getPosition();
        EXPECT_FLOAT_EQ(rect.w, c.side) << int(c.size);
        EXPECT_FLOAT_EQ(rect.h, c.side) << int(c.size);
        // Centred on the thrower.
        EXPECT_FLOAT_EQ(rect.x + rect.w / 2, 4.25f) << int(c.size);
        EXPECT_FLOAT_EQ(rect.y + rect.h / 2, 2.25f) << int(c.size);
        EXPECT_FLOAT_EQ(bomb->getHeight(), c.height) << int(c.size);
        EXPECT_EQ(bomb->isSmallest(), c.smallest) << int(c.size);
    }
}

TEST_F(ThrownBombTest, ThrowerGetsItsBombBackWhenItExplodes) {
    playOn(flat24, {23, 0}, {23, 4});
    Character* thrower = figure(0);
    auto* bomb = new ThrownBomb(*thrower->getPosition(), 2, 1.0f, 0.1f, 0.2f, 1, thrower);
    game->addEntity(bomb);
    thrower->addActiveBomb();
    EXPECT_FALSE(thrower->canThrowBomb());  // one bomb in play at most
    step(6);
    EXPECT_FALSE(thrower->canThrowBomb());
    step();
    EXPECT_EQ(bombsInPlay(), 0);
    EXPECT_TRUE(thrower->canThrowBomb());
}

}  // namespace
