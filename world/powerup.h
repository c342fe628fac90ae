// A power-up: an icon bobbing above one tile of the map. A figure that touches it gets its stat
// change, or, when it is infected and the figure carries no virus, a random virus instead. The host
// decides every taking and announces it; the joining machines repeat it. A taken power-up leaves
// the match at its next update, and a RespawnPowerup puts a fresh one of the same kind back on the
// tile after "respawnTime" seconds.
#pragma once

#include <cstdint>

#include "character_stats.h"
#include "entity.h"
#include "virus.h"

class Character;
class ConfigFile;

// The kind byte of a power-up-taken message for a stat change; a caught virus sends its kind.
inline constexpr std::uint8_t NoInfection = 250;

class Powerup : public Entity {
public:
    // Section "Powerup", read once at start-up: seconds until a taken power-up comes back, and the
    // infection threshold (a new power-up is infected when a draw mod 100 is at most virusProb).
    static float respawnTime;
    static int virusProb;
    static void loadStaticConfig(ConfigFile* config);

    // kind: the letter of the map file, B D E G H T or Z; any other letter brings no change and
    // shows no icon. Draws the bobbing phase and then the infection.
    Powerup(const Rect& rect, float z, char kind);
    ~Powerup() override;

    void draw(const float point[2]) override;
    float getZ() override;
    // Bobbing; true once the power-up is taken.
    bool update(float dt) override;
    // The number in the map's power-up table, which the messages carry as its low byte.
    void setIndex(int index);
    int getIndex();
    bool isTaken();

    // The host's (and the local program's) decision on a touch; nothing on a joining machine.
    void pickUp(Character* taker);
    // A joining machine's repetition of the host's decision, announced latency seconds ago.
    void confirmPickup(Character* taker, float latency);
    void confirmInfection(Character* taker, float latency, VirusKind kind);

private:
    // A fresh power-up of the same kind and number, put back on the tile after the delay.
    void leaveFreshCopy(float delay);

    float phase;
    char kind;
    CharacterStats change;
    bool taken;
    bool infected;
    std::int32_t index;
};
