// A figure's ten values: what it reads from the configuration, and how a change is added with
// the caps holding.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "figures_fixture.h"

namespace {

using CharacterStatsTest = FiguresFixture;

// Only hp and speed are written here, and the file is rewritten with just these lines, so every
// other field shows its built-in default: maxPower 1.0 and numHoming 50, not the fixture's 0.7 and
// 3.
TEST_F(CharacterStatsTest, MissingSettingsGiveTheDefaultsAndConfiguredValuesPassTheCaps) {
    useCharacterSettings("hp=7\nspeed=6.5\n");
    CharacterStats read = statsOf(newFigure(3.0f, 1.0f));
    EXPECT_EQ(read.hp, 7);
    EXPECT_FLOAT_EQ(read.speed, 6.5f);
    EXPECT_EQ(read.maxBombs, 1);
    EXPECT_FLOAT_EQ(read.blastSize, 2.0f);
    EXPECT_FLOAT_EQ(read.detonationDelay, 5.0f);
    EXPECT_FLOAT_EQ(read.maxPower, 1.0f);
    EXPECT_FLOAT_EQ(read.powerRate, 0.5f);
    EXPECT_EQ(read.numHoming, 50);
    EXPECT_FLOAT_EQ(read.homingSpeed, 3.0f);
    EXPECT_EQ(read.bombSize, 1);
    // invincibleTime belongs to Character, not to one figure; it is reloaded with each settings
    // write and has no line here, so it falls back to 3.0.
    EXPECT_FLOAT_EQ(Character::invincibleTime, 3.0f);
}

// A value that a figure cannot play with, or no number, gives the default, and standard error
// names it; the edges of what a figure can play with are taken as written.
TEST_F(CharacterStatsTest, SettingsAFigureCannotPlayWithGiveTheDefaultAndAreNamed) {
    using Field = double (*)(const CharacterStats&);
    // Each Field widens one member to double so that int and float fields share one table column;
    // the lambdas capture nothing and so convert to plain function pointers.
    const Field hp = [](const CharacterStats& s) { return double(s.hp); };
    const Field speed = [](const CharacterStats& s) { return double(s.speed); };
    const Field maxBombs = [](const CharacterStats& s) { return double(s.maxBombs); };
    const Field blastSize = [](const CharacterStats& s) { return double(s.blastSize); };
    const Field maxPower = [](const CharacterStats& s) { return double(s.maxPower); };
    const Field powerRate = [](const CharacterStats& s) { return double(s.powerRate); };
    const Field numHoming = [](const CharacterStats& s) { return double(s.numHoming); };
    const Field homingSpeed = [](const CharacterStats& s) { return double(s.homingSpeed); };
    const Field bombSize = [](const CharacterStats& s) { return double(s.bombSize); };
    const struct {
        const char* setting;
        Field field;
        float expected;
        const char* said;  // the end of the line on standard error; null when nothing is said
    } cases[] = {
        {"hp=abc", hp, 1, "key \"hp\": \"abc\" is no number; the game plays with 1\n"},
        {"hp=3x", hp, 1, "\"3x\" has text after its number; the game plays with 1\n"},
        {"hp=1e9", hp, 1, "\"1e9\" is not written as a whole number; the game plays with 1\n"},
        {"hp=5e2", hp, 1, "\"5e2\" is not written as a whole number; the game plays with 1\n"},
        {"hp=0", hp, 1, "(at least 1); the game plays with 1\n"},
        {"hp=7", hp, 7, nullptr},
        {"speed=-5", speed, 3, "(above 0 and at most 12.5); the game plays with 3\n"},
        {"speed=2,5", speed, 3, "\"2,5\" has text after its number; the game plays with 3\n"},
        {"speed=0", speed, 3, "(above 0 and at most 12.5); the game plays with 3\n"},
        {"speed=6.5", speed, 6.5f, nullptr},
        // A fixed step at 12.5 tiles a second walks a shrunk figure's side, 0.2 tiles.
        {"speed=12.5", speed, 12.5f, nullptr},
        {"speed=12.6", speed, 3, "(above 0 and at most 12.5); the game plays with 3\n"},
        {"speed=1e30", speed, 3, "(above 0 and at most 12.5); the game plays with 3\n"},
        {"maxBombs=-1", maxBombs, 1, "(at least 0); the game plays with 1\n"},
        {"maxBombs=0", maxBombs, 0, nullptr},
        {"maxBombs=2.9", maxBombs, 1,
         "\"2.9\" is not written as a whole number; the game plays with 1\n"},
        {"blastSize=-1", blastSize, 2, "(at least 0 and at most 255); the game plays with 2\n"},
        {"blastSize=256", blastSize, 2, "(at least 0 and at most 255); the game plays with 2\n"},
        {"blastSize=255", blastSize, 255, nullptr},
        // A throw charges from 0.2 up to maxPower: at 0.2 or below the figure never charges.
        {"maxPower=0.2", maxPower, 0.2f, nullptr},
        {"maxPower=0", maxPower, 0, nullptr},
        {"maxPower=-0.1", maxPower, 1, "(at least 0); the game plays with 1\n"},
        {"maxPower=0.25", maxPower, 0.25f, nullptr},
        {"maxPower=1.5", maxPower, 1.5f, nullptr},
        {"powerRate=0", powerRate, 0.5f, "(above 0); the game plays with 0.5\n"},
        {"numHoming=-1", numHoming, 50, "(at least 0); the game plays with 50\n"},
        {"numHoming=50", numHoming, 50, nullptr},
        {"homingSpeed=0", homingSpeed, 3, "(above 0 and at most 62.5); the game plays with 3\n"},
        // A tile per fixed step: the fastest homing bomb that the joining machines take.
        {"homingSpeed=62.5", homingSpeed, 62.5f, nullptr},
        {"homingSpeed=100", homingSpeed, 3, "(above 0 and at most 62.5); the game plays with 3\n"},
        {"bombSize=0", bombSize, 1, "(at least 1 and at most 255); the game plays with 1\n"},
        {"bombSize=256", bombSize, 1, "(at least 1 and at most 255); the game plays with 1\n"},
        {"bombSize=5", bombSize, 5, nullptr},
    };
    // Each pass rewrites the whole Character section with the one setting, so no earlier case
    // leaks into the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        useCharacterSettings(std::string(c.setting) + "\n");
        ::testing::internal::CaptureStderr();
        // Capture starts after the settings are reloaded, so only what is printed while the figure
        // is built and read counts towards the one expected line.
        const CharacterStats read = statsOf(newFigure(3.0f, 1.0f));
        const std::string said = ::testing::internal::GetCapturedStderr();
        // Every expected value here is a small whole number or a short decimal held exactly in
        // float, so narrowing the double back loses nothing.
        EXPECT_FLOAT_EQ(static_cast<float>(c.field(read)), c.expected);
        if (c.said == nullptr) {
            EXPECT_EQ(said, "");
        } else {
            // The key is the setting up to its '='; for "hp=abc" the output must contain
            // `pyrelle.cfg: section "Character", key "hp": "`. Every case holds an '='.
            EXPECT_NE(said.find("pyrelle.cfg: section \"Character\", key \"" +
                                std::string(c.setting, std::strchr(c.setting, '=')) + "\": \""),
                      std::string::npos)
                << said;
            EXPECT_TRUE(said.ends_with(c.said)) << said;
            // Exactly one newline, with the ending checked above, means one single-line warning
            // and no repeat of it.
            EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        }
    }
}

// One applyStats case, with fields in the column order above. A field with a positive change that
// would pass its cap keeps its old value and makes the call return false, while the other fields
// still add. For example, speed 4.9 + 0.2 stays 4.9 rather than stopping at 5.0. A value already
// over its cap, such as numHoming 50, only blocks a further rise.
struct ChangeCase {
    const char* name;
    const char* settings;
    // Aggregate-initialised in CharacterStats member order: speed, hp, maxBombs, blastSize,
    // detonationDelay, maxPower, powerRate, numHoming, homingSpeed, bombSize.
    CharacterStats change;
    // The expected return of applyStats; false as soon as any one field is refused.
    bool accepted;
    CharacterStats expected;
};

//                speed  hp maxB blast  delay maxPow rate  hom  hSpeed size
const ChangeCase changeCases[] = {
    {"hp at its cap keeps hp, speed still rises",
     "hp=5\nnumHoming=3\n",
     {0.25f, 1, 0, 0, 0, 0, 0, 0, 0, 0},
     false,
     {3.25f, 5, 1, 2.0f, 5.0f, 1.0f, 0.5f, 3, 3.0f, 1}},
    {"the default numHoming of 50 refuses no change of another field",
     "",
     {0, 0, 1, 0, 0, 0, 0, 0, 0, 0},
     true,
     {3.0f, 1, 2, 2.0f, 5.0f, 1.0f, 0.5f, 50, 3.0f, 1}},
    {"the default numHoming of 50 refuses one homing bomb more",
     "",
     {0.25f, 0, 0, 0, 0, 0, 0, 1, 0, 0},
     false,
     {3.25f, 1, 1, 2.0f, 5.0f, 1.0f, 0.5f, 50, 3.0f, 1}},
    {"maxPower at 1.0 stays",
     "numHoming=3\n",
     {0, 0, 0, 0, 0, 0.1f, 0, 0, 0, 0},
     false,
     {3.0f, 1, 1, 2.0f, 5.0f, 1.0f, 0.5f, 3, 3.0f, 1}},
    {"every capped field over its cap at once; uncapped ones keep theirs",
     "numHoming=9\nspeed=4.9\nhp=5\nmaxBombs=9\nbombSize=4\n",
     {0.2f, 1, 1, 1.5f, 2.0f, 0.5f, 0.25f, 1, 1.0f, 1},
     false,
     {4.9f, 5, 9, 3.5f, 7.0f, 1.0f, 0.75f, 9, 4.0f, 4}},
    {"up to the caps exactly",
     "numHoming=8\nmaxPower=0.7\nspeed=4.5\nhp=4\nmaxBombs=8\n",
     {0.5f, 1, 1, 0, 0, 0.3f, 0, 1, 0, 3},
     true,
     {5.0f, 5, 9, 2.0f, 5.0f, 1.0f, 0.5f, 9, 3.0f, 4}},
    {"counts at the largest int refuse one more instead of wrapping round",
     "hp=2147483647\nmaxBombs=2147483647\nnumHoming=2147483647\n",
     {0, 1, 1, 0, 0, 0, 0, 1, 0, 0},
     false,
     {3.0f, 2147483647, 2147483647, 2.0f, 5.0f, 1.0f, 0.5f, 2147483647, 3.0f, 1}},
    {"a negative change has no lower bound",
     "numHoming=3\n",
     {-5.0f, -3, -2, -4.0f, -6.0f, -2.0f, -1.0f, -5, -4.0f, -3},
     true,
     {-2.0f, -2, -1, -2.0f, -1.0f, -1.0f, -0.5f, -2, -1.0f, -2}},
};

// The caps the cases show are speed 5.0, hp 5, maxBombs 9, maxPower 1.0, numHoming 9 and bombSize
// 4. blastSize, detonationDelay, powerRate and homingSpeed simply add.
TEST_F(CharacterStatsTest, ApplyingAChangeHoldsEachCappedFieldToItsCap) {
    for (const ChangeCase& c : changeCases) {
        SCOPED_TRACE(c.name);
        useCharacterSettings(c.settings);
        Character* figure = newFigure(3.0f, 1.0f);
        // The figure is built from the case's settings, so its starting values are the defaults
        // apart from the lines in those settings.
        EXPECT_EQ(figure->applyStats(c.change), c.accepted);
        const CharacterStats got = statsOf(figure);
        EXPECT_FLOAT_EQ(got.speed, c.expected.speed);
        EXPECT_EQ(got.hp, c.expected.hp);
        EXPECT_EQ(got.maxBombs, c.expected.maxBombs);
        EXPECT_FLOAT_EQ(got.blastSize, c.expected.blastSize);
        EXPECT_FLOAT_EQ(got.detonationDelay, c.expected.detonationDelay);
        EXPECT_FLOAT_EQ(got.maxPower, c.expected.maxPower);
        EXPECT_FLOAT_EQ(got.powerRate, c.expected.powerRate);
        EXPECT_EQ(got.numHoming, c.expected.numHoming);
        EXPECT_FLOAT_EQ(got.homingSpeed, c.expected.homingSpeed);
        EXPECT_EQ(got.bombSize, c.expected.bombSize);
    }
}

// placed uses the fixture's standard settings, so speed starts at 2.5; adding 1.5 gives 4.0, and
// one pass of the body's walk should then last 1 / 4.0 = 0.25 s.
TEST_F(CharacterStatsTest, OnePassOfTheWalkTakesOneOverTheSpeedAfterAChange) {
    Character* figure = placed(0, 3.0f, 1.0f);
    ASSERT_TRUE(figure->applyStats({1.5f, 0, 0, 0, 0, 0, 0, 0, 0, 0}));  // speed 4.0
    Animation& body = BodyOf::of(figure);
    body.play();
    // 0.24 s is still short of one pass, so the animation must still be running.
    body.update(0.24f);
    EXPECT_FALSE(body.isStopped());
    body.update(0.02f);  // 0.26 s > 1 / 4.0
    EXPECT_TRUE(body.isStopped());
}

}  // namespace
