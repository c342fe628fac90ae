/*
 * Counts timeToReset seconds down, then ends the round on the match; loadStaticConfig must run
 * before an EndGame is built to change the start value.
 */
#include "end_game.h"

#include "framework/config_file.h"
#include "match/game.h"

float EndGame::timeToReset = 5.0f;

EndGame::EndGame() : timeLeft(timeToReset) {}

bool EndGame::update(float dt) {
    timeLeft -= dt;
    if (timeLeft <= 0.0f) {
        game->endRound();
    }
    return timeLeft <= 0.0f;
}

void EndGame::loadStaticConfig(ConfigFile* config) {
    config->getNumber("EndGame", "timeToReset", timeToReset, 5.0f, NumberRange::any());
}
