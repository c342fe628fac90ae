/*
 * Test fixture helpers for power-ups: SetUp turns infection off, TearDown puts the power-up and
 * virus settings back, and the helpers lay power-ups, build figure settings and compare figure
 * values.
 */
#include "powerups_fixture.h"

#include <cmath>

#include "framework/config_file.h"

void PowerupsFixture::SetUp() {
    FiguresFixture::SetUp();
    // With -1 no power-up laid here is infected unless a test raises it.
    Powerup::virusProb = -1;
    Powerup::respawnTime = 5.0f;
}

void PowerupsFixture::TearDown() {
    Powerup::virusProb = 10;
    Powerup::respawnTime = 5.0f;
    // Every virus setting back to its default, as no settings at all give it.
    ConfigFile none("");
    Virus::loadStaticConfig(none);
    FiguresFixture::TearDown();
}

Powerup* PowerupsFixture::lyingUnder(Character* figure, char kind) {
    const Rect& at = *figure->getPosition();
    auto* powerup =
        new Powerup(Rect{std::floor(at.x), std::floor(at.y), 0.99f, 0.99f}, figure->getZ(), kind);
    game->addEntity(powerup);
    return powerup;
}

std::string PowerupsFixture::settingsWith(const std::string& line) {
    // The key keeps its '=', so "hp=5" matches only "hp=".
    const std::string key = line.substr(0, line.find('=') + 1);
    std::string settings;
    for (const char* standard :
         {"speed=2.5", "hp=3", "maxBombs=1", "blastSize=2.0", "detonationDelay=5.0", "maxPower=0.7",
          "powerRate=0.5", "numHoming=3", "homingSpeed=3.0", "bombSize=1"}) {
        // The standard order is kept, with at most one line swapped.
        settings += (std::string(standard).starts_with(key) ? line : standard) + "\n";
    }
    return settings;
}

void expectStats(const CharacterStats& actual, const CharacterStats& expected) {
    EXPECT_FLOAT_EQ(actual.speed, expected.speed);
    EXPECT_EQ(actual.hp, expected.hp);
    EXPECT_EQ(actual.maxBombs, expected.maxBombs);
    EXPECT_FLOAT_EQ(actual.blastSize, expected.blastSize);
    EXPECT_FLOAT_EQ(actual.detonationDelay, expected.detonationDelay);
    EXPECT_FLOAT_EQ(actual.maxPower, expected.maxPower);
    EXPECT_FLOAT_EQ(actual.powerRate, expected.powerRate);
    EXPECT_EQ(actual.numHoming, expected.numHoming);
    EXPECT_FLOAT_EQ(actual.homingSpeed, expected.homingSpeed);
    EXPECT_EQ(actual.bombSize, expected.bombSize);
}
