// The status panel on screen: the wins as one or two digits, a heart per hit point up to the
// screen's edge, the power bar cut to the charge, and counts beyond the digit images.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "figures_fixture.h"
#include "tests/support/counting_sprite.h"

namespace {

constexpr std::uint32_t black = 0xFF000000;

class CharacterHudTest : public FiguresFixture {
protected:
    // The panel drawn alone at the screen's top left; the pixels of columns [left, right) of its
    // 32 rows.
    std::vector<std::uint32_t> panel(Character* figure, int left, int right) {
        device()->Clear(0, nullptr, D3DCLEAR_TARGET, black, 0.0f, 0);
        const float corner[2] = {0.0f, 0.0f};
        figure->drawHud(corner);
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < 32; ++y) {
            for (int x = left; x < right; ++x) pixels.push_back(pixel(x, y));
        }
        return pixels;
    }
    bool blank(Character* figure, int left, int right) {
        for (std::uint32_t p : panel(figure, left, right)) {
            if (p != black) return false;
        }
        return true;
    }
};

TEST_F(CharacterHudTest, WinsShowTheirTensDigitFirst) {
    // The digit images are 32 pixels wide; the ones digit stands 28 pixels right of the tens.
    Character* figure = placed(0, 3.0f, 1.0f);
    figure->setWins(1);
    const auto one = panel(figure, 505, 533);
    figure->setWins(2);
    const auto two = panel(figure, 505, 537);
    EXPECT_TRUE(blank(figure, 537, 600));
    EXPECT_NE(one, panel(figure, 505, 533));

    for (int wins : {12, 112}) {  // a hundred wins and more show their last two digits
        SCOPED_TRACE(wins);
        figure->setWins(wins);
        EXPECT_EQ(panel(figure, 505, 533), one);
        EXPECT_EQ(panel(figure, 533, 565), two);
    }
}

TEST_F(CharacterHudTest, OneHeartPerHitPoint) {
    Character* figure = placed(0, 3.0f, 1.0f);  // 3 hit points
    for (int change : {0, 2, -5, -1}) {
        figure->applyStats({0, change, 0, 0, 0, 0, 0, 0, 0, 0});
        const int hp = statsOf(figure).hp;
        SCOPED_TRACE(hp);
        for (int i = 0; i < 5; ++i) {
            const int left = 5 + 30 * i;
            EXPECT_EQ(blank(figure, left + 4, left + 26), i >= hp) << i;
        }
    }
}

// Only the hearts that the 800-pixel screen shows are drawn: the 27th, at x 785, is cut by its
// edge, and no later one is seen. Any larger hp, up to the largest int, draws the same panel with
// as many draws.
TEST_F(CharacterHudTest, HeartsBeyondTheScreensEdgeAreNotDrawn) {
    struct Drawn {
        std::vector<std::uint32_t> pixels;
        long draws;
    };
    const auto drawn = [this](int hp) {
        useCharacterSettings("hp=" + std::to_string(hp) + "\n");
        Character* figure = newFigure(3.0f, 1.0f);
        const long before = spriteDraws();
        std::vector<std::uint32_t> pixels = panel(figure, 0, 800);
        return Drawn{std::move(pixels), spriteDraws() - before};
    };
    const Drawn full = drawn(27);
    EXPECT_NE(drawn(26).pixels, full.pixels);
    for (int hp : {28, 1000, 2147483647}) {
        SCOPED_TRACE(hp);
        const Drawn more = drawn(hp);
        // Stops before a larger hp, which drew for minutes.
        ASSERT_EQ(more.draws, full.draws);
        EXPECT_EQ(more.pixels, full.pixels);
    }
}

TEST_F(CharacterHudTest, ThePowerBarGrowsWithTheCharge) {
    Character* figure = placed(0, 3.0f, 1.0f);  // maxPower 0.7
    const auto idle = panel(figure, 158, 286);
    figure->setThrowPower(0.7f);
    const auto full = panel(figure, 158, 286);
    EXPECT_NE(idle, full);
    figure->setThrowPower(0.45f);  // half the range: 64 pixels
    const auto half = panel(figure, 158, 286);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 128; ++x) {
            const std::size_t at = static_cast<std::size_t>(y * 128 + x);
            if (x < 62) {
                EXPECT_EQ(half[at], full[at]) << x << ", " << y;
            } else if (x > 66) {
                EXPECT_EQ(half[at], idle[at]) << x << ", " << y;
            }
        }
    }
    // A power below the idle value (after a forced throw) shows an empty bar.
    figure->setThrowPower(0.1f);
    EXPECT_EQ(panel(figure, 158, 286), idle);
}

// A top power at or below the idle power leaves the bar no range: it stays empty while the throw
// key is held (the power then goes down to that top).
TEST_F(CharacterHudTest, ThePowerBarOfATopPowerAtOrBelowTheIdlePowerStaysEmpty) {
    for (const char* setting : {"maxPower=0.2\n", "maxPower=0.1\n", "maxPower=0\n"}) {
        SCOPED_TRACE(setting);
        useCharacterSettings(setting);
        Character* figure = newFigure(3.0f, 1.0f);
        const auto idle = panel(figure, 158, 286);
        figure->chargeThrow(1.0f);
        EXPECT_EQ(panel(figure, 158, 286), idle);
    }
}

TEST_F(CharacterHudTest, CountsOutsideTheDigitImagesShowTheNearestDigit) {
    useCharacterSettings("numHoming=9\nmaxBombs=1\n");
    Character* nine = newFigure(3.0f, 1.0f);
    nine->addActiveBomb();  // none left to throw: 0
    useCharacterSettings("numHoming=50\nmaxBombs=1\n");
    Character* fifty = newFigure(3.0f, 1.0f);
    for (int i = 0; i < 3; ++i) fifty->addActiveBomb();  // 1 - 3 left to throw
    EXPECT_EQ(panel(fifty, 366, 398), panel(nine, 366, 398));
    EXPECT_EQ(panel(fifty, 310, 337), panel(nine, 310, 337));
}

}  // namespace
