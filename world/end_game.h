// The rule object that ends a decided round: it waits "timeToReset" seconds, then ends the round
// on the match.
#pragma once

#include "game_logic.h"

class ConfigFile;

class EndGame : public GameLogic {
public:
    EndGame();

    // Counts down; in the step in which the time is up it ends the round and answers true.
    bool update(float dt) override;

    // Reads "timeToReset" of section "EndGame" (seconds, 5.0 by default), once at start-up.
    static void loadStaticConfig(ConfigFile* config);
    static float timeToReset;

private:
    float timeLeft;
};
