// The return of a taken power-up: after "respawnTime" on the host, that much less the message's
// delay on a joining machine, never in the update that plays the spawn sound; a burst of particles;
// the same place, kind and number; and the waiting copy deleted with a round that ends first.
#include <gtest/gtest.h>

#include <cmath>

#include "powerups_fixture.h"
#include "world/respawn_powerup.h"

namespace {

constexpr float dt = 0.016f;

class RespawnTest : public PowerupsFixture {
protected:
    // Steps the match until a power-up lies again; the number of steps, or -1 after 1000.
    int stepsUntilBack() {
        newParticles();
        for (int step = 1; step <= 1000; ++step) {
            game->update(dt);
            if (countOf<Powerup>() > 0) return step;
            EXPECT_EQ(newParticles(), 0u) << "step " << step;
        }
        return -1;
    }
};

TEST_F(RespawnTest, ATakenPowerupComesBackAfterRespawnTimeOnItsTileWithItsNumber) {
    Powerup::respawnTime = 2.0f;
    Character* figure = placed(0, 2.2f, 1.2f);
    Powerup* powerup = lyingUnder(figure, 'E');
    powerup->setIndex(7);
    powerup->pickUp(figure);
    // Out of the way, so that nothing takes the fresh copy.
    placed(0, 4.2f, 2.2f);

    EXPECT_NEAR(stepsUntilBack(), 2.0f / dt, 1.0f);
    EXPECT_EQ(newParticles(), 25u);

    network->server.sent.clear();
    Character* taker = placed(0, 2.2f, 1.2f);
    game->update(dt);
    EXPECT_FLOAT_EQ(statsOf(taker).blastSize, 4.0f);
    const auto taken = sentTaken();
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].bytes[takenIndexAt], 7);
}

// The delay shortens the wait; the return comes at the earliest in the update after the sound.
TEST_F(RespawnTest, AJoiningMachinesCopyComesBackTheMessagesDelayEarlier) {
    struct Case {
        float latency;
        float steps;
    };
    const Case cases[] = {{0.0f, 2.0f / dt}, {1.5f, std::ceil(0.5f / dt)}, {2.0f, 2}, {3.0f, 2}};
    Powerup::respawnTime = 2.0f;
    network->client.connected = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.latency);
        ASSERT_FALSE(game->loadMap(0));
        Character* figure = placed(0, 4.2f, 2.2f);
        Powerup* powerup = lyingUnder(placed(1, 2.2f, 1.2f), 'E');
        powerup->confirmPickup(figure, c.latency);
        EXPECT_NEAR(stepsUntilBack(), c.steps, 1.0f);
    }
}

// A joining machine can hear of the host's taking of a returned power-up before its own copy is
// back: the waiting copy, which the number names, is taken instead, and only the freshest returns.
TEST_F(RespawnTest, ATakingHeardBeforeTheCopyIsBackTakesTheWaitingCopy) {
    Powerup::respawnTime = 2.0f;
    network->client.connected = true;
    auto& table = GameInspector{*game}.powerups();
    Character* figure = placed(0, 4.2f, 2.2f);
    Powerup* first = lyingUnder(placed(1, 2.2f, 1.2f), 'E');
    first->setIndex(3);
    game->registerPowerup(first, 3);

    first->confirmPickup(figure, 0.0f);
    Powerup* waiting = table[3];
    ASSERT_NE(waiting, first);
    waiting->confirmPickup(figure, 0.0f);
    EXPECT_FLOAT_EQ(statsOf(figure).blastSize, 4.0f);
    Powerup* freshest = table[3];
    ASSERT_NE(freshest, waiting);

    EXPECT_NEAR(stepsUntilBack(), 2.0f / dt, 1.0f);
    EXPECT_EQ(newParticles(), 25u);
    EXPECT_EQ(countOf<Powerup>(), 1);
    EXPECT_EQ(game->getEntities().back().get(), freshest);
    EXPECT_EQ(table[3], freshest);
}

TEST_F(RespawnTest, AWaitingPowerupGoesWithTheRuleObjectOrTheRound) {
    {
        RespawnPowerup respawn(new Powerup(Rect{1, 1, 0.99f, 0.99f}, 0.0f, 'H'), 5.0f);
        EXPECT_FALSE(respawn.update(dt));
    }
    Character* figure = placed(0, 2.2f, 1.2f);
    lyingUnder(figure, 'H')->pickUp(figure);
    game->update(dt);
    ASSERT_FALSE(game->loadMap(0));
    EXPECT_EQ(countOf<Powerup>(), 0);
}

}  // namespace
