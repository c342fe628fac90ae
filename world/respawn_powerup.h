// The rule object that brings a taken power-up back: it waits, plays the spawn sound 0.9 s before
// the end, and then puts the fresh power-up on its tile in a burst of particles.
#pragma once

#include "game_logic.h"

class Powerup;

class RespawnPowerup : public GameLogic {
public:
    // Owns the fresh power-up until it hands it to the match.
    RespawnPowerup(Powerup* fresh, float delay);
    // Deletes the power-up still waiting (a round ended before its return).
    ~RespawnPowerup() override;
    RespawnPowerup(const RespawnPowerup&) = delete;
    RespawnPowerup& operator=(const RespawnPowerup&) = delete;

    // True once the power-up has been handed to the match. The sound and the return never fall in
    // the same update.
    bool update(float dt) override;
    // The burst of 25 particles, then the power-up into the match's entities and power-up table;
    // a copy taken while it waited is deleted instead.
    void respawn();

private:
    float timeLeft;
    Powerup* powerup;
    bool warned;
};
