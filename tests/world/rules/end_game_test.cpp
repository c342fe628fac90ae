// EndGame: the wait from a decided round to its end, and its setting.

#include "world/end_game.h"

#include <gtest/gtest.h>

#include "framework/globals.h"
#include "tests/world/local_match.h"

namespace {

// Updates with the fixed step until the EndGame answers that it has finished; the number of
// updates that took, checking that the round ends in exactly that update.
int updatesUntilTheRoundEnds(const std::string& configText) {
    LocalMatch match(configText);
    EndGame::timeToReset = 5.0f;
    EndGame::loadStaticConfig(config);
    EndGame endGame;
    for (int n = 1; n <= 1000; ++n) {
        bool finished = endGame.update(stepSeconds);
        EXPECT_EQ(GameInspector{*game}.reloadRequested(), finished) << "update " << n;
        if (finished) return n;
    }
    return -1;
}

TEST(EndGame, EndsTheRoundInTheFirstStepAtOrBelowZero) {
    const struct {
        const char* config;
        int updates;
    } cases[] = {
        {"", 313},  // 312 steps leave 0.008 s of the default 5 s
        {"[EndGame]\ntimeToReset=abc\n", 313},
        {"[Other]\ntimeToReset=1\n", 313},
        {"[EndGame]\ntimeToReset=0\n", 1},
        {"[EndGame]\ntimeToReset=-2\n", 1},
        {"[EndGame]\ntimeToReset=0.016\n", 1},
        {"[EndGame]\ntimeToReset=1\n", 63},
    };
    for (const auto& c : cases)
        EXPECT_EQ(updatesUntilTheRoundEnds(c.config), c.updates) << c.config;
}

}  // namespace
