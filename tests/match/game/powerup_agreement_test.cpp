// Power-ups taken on the host and repeated on a joining machine: a joining machine that receives
// everything the host sent holds the host's values of the taker.
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "world/character.h"
#include "world/powerup.h"

namespace {

constexpr std::uint16_t guest = 0;

using PowerupAgreementTest = GameTest;

// The figures keep the default of 50 homing bombs, above the cap of 9. The joining player's figure
// stands on map 0's extra-bomb power-up (number 1) for half a second on the host: one taking, one
// announcement, and the joining machine's copy of the figure ends with the same values.
TEST_F(PowerupAgreementTest, AFigureAboveOneCapStandingOnAPowerupTakesItOnceOnEveryMachine) {
    const std::string settings = "[Character]\nhp=2\n";
    ASSERT_FALSE(startGame(ProgramRole::Server, settings).loadMap(0));
    receive({NetEvent::NewConnection}, guest);
    Character* taker = game->getCharacter(guest);
    ASSERT_NE(taker, nullptr);
    Powerup* powerup = inspect().powerups()[1];
    ASSERT_NE(powerup, nullptr);
    taker->setPosition(powerup->getPosition()->x + 0.2f, powerup->getPosition()->y + 0.2f);
    taker->stand(0.0f, false);
    const CharacterStats before = statsOf(taker);
    step(30);
    const CharacterStats onHost = statsOf(taker);
    EXPECT_EQ(onHost.maxBombs, before.maxBombs + 1);
    EXPECT_EQ(onHost.numHoming, 50);
    const std::vector<SentMessage> sent = testServer().sent;
    endGame();

    startGame(ProgramRole::Client, settings);
    testClient().connected = true;
    testClient().ownIndex = guest;
    receive({NetEvent::ConnectionAccepted}, guest);
    for (const SentMessage& message : sent)
        if (message.target != guest) receive(message.bytes);
    Character* copy = game->getCharacter(guest);
    ASSERT_NE(copy, nullptr);
    const CharacterStats here = statsOf(copy);
    EXPECT_EQ(here.maxBombs, onHost.maxBombs);
    EXPECT_EQ(here.hp, onHost.hp);
    EXPECT_FLOAT_EQ(here.speed, onHost.speed);
    EXPECT_EQ(here.numHoming, onHost.numHoming);
}

}  // namespace
