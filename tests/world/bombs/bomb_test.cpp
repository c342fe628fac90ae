// Bombs in a local match: the fuse and its sparks, the explosion's spread along the axes up to
// the first higher tile or the map's edge, chain reactions, hits on figures, and which machine
// explodes which kind of bomb.
#include "world/bomb.h"

#include <string>
#include <vector>

#include "bombs_fixture.h"
#include "match/game_messages.h"
#include "world/character.h"

namespace {

const std::vector<std::string> flat7 = {"0000000", "0000000", "0000000", "0000000",
                                        "0000000", "0000000", "0000000"};

// The rectangle of a bomb in the middle of the tile.
Rect onTile(int column, int row) {
    return Rect{column + 0.25f, row + 0.25f, 0.5f, 0.5f};
}

struct SpreadCase {
    const char* name;
    std::vector<std::string> heights;
    int column;
    int row;
    float elevation;
    float blastSize;
    // Every explosion in the order added: the centre, then +x, -y, -x, +y at each distance.
    std::vector<ExplosionAt> explosions;
};

class SpreadTest : public BombsFixture, public ::testing::WithParamInterface<SpreadCase> {};

TEST_P(SpreadTest, ExplosionsCoverTheReachedTilesInOrder) {
    const SpreadCase& c = GetParam();
    playOn(c.heights, {0, 6}, {6, 6});
    game->addEntity(new TestBomb(onTile(c.column, c.row), c.blastSize, 0.0f, c.elevation));
    step();
    EXPECT_EQ(explosions(), c.explosions);
    EXPECT_EQ(bombsInPlay(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Bombs, SpreadTest,
    ::testing::Values(
        SpreadCase{"WholeDistancesOfTheBlastSize",
                   flat7,
                   3,
                   3,
                   0.0f,
                   2.7f,
                   {{3, 3, 0},
                    {4, 3, 0},
                    {3, 2, 0},
                    {2, 3, 0},
                    {3, 4, 0},
                    {5, 3, 0},
                    {3, 1, 0},
                    {1, 3, 0},
                    {3, 5, 0}}},
        SpreadCase{"BlastBelowOneOnlyTheCentre", flat7, 3, 3, 0.0f, 0.5f, {{3, 3, 0}}},
        SpreadCase{"HigherTileEndsItsDirection",
                   {"0000000", "0000000", "0001000", "0000010", "0000000", "0000000", "0000000"},
                   3,
                   3,
                   0.0f,
                   3.0f,
                   {{3, 3, 0},
                    {4, 3, 0},
                    {2, 3, 0},
                    {3, 4, 0},
                    {1, 3, 0},
                    {3, 5, 0},
                    {0, 3, 0},
                    {3, 6, 0}}},
        SpreadCase{"TileAtTheBombsHeightLetsItOn",
                   {"0000000", "0000000", "0000000", "0001112", "0000000", "0000000", "0000000"},
                   3,
                   3,
                   1.0f,
                   3.0f,
                   {{3, 3, 1},
                    {4, 3, 1},
                    {3, 2, 1},
                    {2, 3, 1},
                    {3, 4, 1},
                    {5, 3, 1},
                    {3, 1, 1},
                    {1, 3, 1},
                    {3, 5, 1},
                    {3, 0, 1},
                    {0, 3, 1},
                    {3, 6, 1}}},
        SpreadCase{"MapEdgeEndsOnlyTheDirectionsThatRunOff",
                   flat7,
                   1,
                   1,
                   0.0f,
                   3.0f,
                   {{1, 1, 0},
                    {2, 1, 0},
                    {1, 0, 0},
                    {0, 1, 0},
                    {1, 2, 0},
                    {3, 1, 0},
                    {1, 3, 0},
                    {4, 1, 0},
                    {1, 4, 0}}},
        SpreadCase{"UnsetElevationOnlyTheCentre", flat7, 3, 3, -1.0f, 3.0f, {{3, 3, -1}}}),
    [](const ::testing::TestParamInfo<SpreadCase>& info) { return std::string(info.param.name); });

using BombTest = BombsFixture;

TEST_F(BombTest, FuseBurnsWithFiftySparksPerSecondThenTheBombExplodes) {
    playOn(flat7, {0, 6}, {6, 6});
    auto* bomb = new TestBomb(onTile(3, 3), 1.0f, 0.1f, 0.0f);
    game->addEntity(bomb);
    step(6);  // age 0.096: (int) (50 * 0.096) = 4 sparks
    EXPECT_EQ(bombsInPlay(), 1);
    EXPECT_EQ(newParticles(), 4u);
    EXPECT_TRUE(explosions().empty());
    step();  // age 0.112: the fuse is down; no sparks, five bursts of 40 particles
    EXPECT_EQ(bombsInPlay(), 0);
    EXPECT_EQ(newParticles(), 200u);
    EXPECT_EQ(explosions().size(), 5u);
}

TEST_F(BombTest, ExplosionsLastHalfASecond) {
    playOn(flat7, {0, 6}, {6, 6});
    game->addEntity(new TestBomb(onTile(3, 3), 0.0f, 0.0f, 0.0f));
    step(31);  // the explosion was made and first updated in step 1: 0.496 s
    EXPECT_EQ(explosions().size(), 1u);
    step();
    EXPECT_TRUE(explosions().empty());
}

TEST_F(BombTest, ExplosionSetsOffABombItReachesInTheNextStep) {
    playOn(flat7, {0, 6}, {6, 6});
    game->addEntity(new TestBomb(onTile(1, 3), 2.0f, 0.05f, 0.0f));
    game->addEntity(new TestBomb(onTile(3, 3), 2.0f, 10.0f, 0.0f));
    step(4);  // the first goes off; its explosion on (3, 3) cuts the second one's fuse
    EXPECT_EQ(bombsInPlay(), 1);
    EXPECT_EQ(explosions().size(), 8u);  // -x runs off the map at distance 2
    step();
    EXPECT_EQ(bombsInPlay(), 0);
    const std::vector<ExplosionAt> all = explosions();
    EXPECT_EQ(all.size(), 17u);
    EXPECT_EQ(all.back(), (ExplosionAt{3, 5, 0}));
}

TEST_F(BombTest, ExplosionCostsAFigureItTouchesOneHitPoint) {
    playOn(flat7, {0, 6}, {6, 6});
    Character* victim = placed(1, 5.25f, 3.25f);
    CharacterStats before;
    victim->getStats(before);
    game->addEntity(new TestBomb(onTile(3, 3), 2.0f, 0.0f, 0.0f));
    step(10);  // one hit, then invincible
    CharacterStats after;
    victim->getStats(after);
    EXPECT_EQ(after.hp, before.hp - 1);
    CharacterStats bystander;
    figure(0)->getStats(bystander);
    EXPECT_EQ(bystander.hp, before.hp);
}

// Which machine explodes a bomb by its fuse: the host and the local program every bomb, a joining
// machine only the thrown bombs (networkMode 1); the host announces a homing bomb's explosion.
struct ModeCase {
    bool joined;
    std::uint8_t networkMode;
    bool explodesByFuse;
    bool announced;
};

class NetworkModeTest : public BombsFixture, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(NetworkModeTest, DecidesWhoExplodesTheBomb) {
    const ModeCase& c = GetParam();
    playOn(flat7, {0, 6}, {6, 6});
    joinHost(c.joined);
    auto* bomb = new TestBomb(onTile(3, 2), 1.0f, 0.05f, 0.0f, c.networkMode);
    game->addEntity(bomb);
    const std::uint16_t id = bomb->getId();
    step(10);
    EXPECT_EQ(bombsInPlay(), c.explodesByFuse ? 0 : 1);
    const auto announced = sentOfKind(network->server.sent, 30);
    ASSERT_EQ(announced.size(), c.announced ? 1u : 0u);
    if (c.announced) {
        const auto message = readMessage<HomingBombExplodedMessage>(announced[0].bytes);
        ASSERT_TRUE(message);
        EXPECT_EQ(message->networkId, id);
        EXPECT_EQ(message->tileColumn, 3);
        EXPECT_EQ(message->tileRow, 2);
    }
    if (!c.explodesByFuse) {
        // It sparks on until the host's message, whose handler explodes it between two steps.
        EXPECT_GT(newParticles(), 0u);
        EXPECT_TRUE(explosions().empty());
        bomb->explode();
        EXPECT_EQ(explosions().size(), 5u);
        step();
        EXPECT_EQ(bombsInPlay(), 0);
    }
    joinHost(false);
}

INSTANTIATE_TEST_SUITE_P(
    Bombs, NetworkModeTest,
    ::testing::Values(ModeCase{false, 0, true, false}, ModeCase{false, 1, true, false},
                      ModeCase{false, 2, true, true}, ModeCase{true, 0, false, false},
                      ModeCase{true, 1, true, false}, ModeCase{true, 2, false, false}));

}  // namespace
