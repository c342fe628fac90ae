#include "character.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "framework/config_file.h"
#include "framework/game_dx.h"
#include "framework/globals.h"
#include "framework/texture_manager.h"
#include "framework/trace_streams.h"
#include "homing_bomb.h"
#include "map.h"
#include "match/game.h"
#include "virus.h"

float Character::invincibleTime = 3.0f;

static_assert(Character::fastestSpeed * stepSeconds <= 0.2f,
              "a fixed step at the fastest speed walks at most a shrunk figure's side");
static_assert(speedCap <= Character::fastestSpeed,
              "power-ups raise the speed no further than that");

namespace {

// The body tints by colour index; any other index is green.
constexpr int colourTable[][3] = {
    {0, 0, 255},   {255, 0, 0},  {255, 255, 0}, {255, 255, 255}, {255, 125, 200},
    {255, 145, 0}, {35, 35, 35}, {0, 0, 128},   {128, 0, 128},   {255, 0, 255},
    {0, 255, 255}, {128, 0, 0},  {0, 128, 128}, {128, 128, 128}, {0, 128, 0},
};
constexpr int colourCount = static_cast<int>(sizeof colourTable / sizeof colourTable[0]);

// A place on the map for a rectangle of the figure's size: its centre, held inside the grid so
// that the whole rectangle lies on it. A centre that is no number goes to the map's corner.
Rect heldInsideMap(Rect rect, Map& map) {
    auto hold = [](float value, float extent, int cells) {
        float last = std::nextafter(static_cast<float>(cells) - extent, 0.0f);
        return std::isfinite(value) ? std::clamp(value, 0.0f, std::max(last, 0.0f)) : 0.0f;
    };
    rect.x = hold(rect.x, rect.w, map.getCols());
    rect.y = hold(rect.y, rect.h, map.getRows());
    return rect;
}

// A count plus its change, held to what the count's int holds: a configured count near the
// largest int plus a power-up's one more lies over its cap then, and is refused, instead of
// wrapping round to a negative (no hit points: death).
std::int32_t countPlus(std::int32_t count, std::int32_t change) {
    const std::int64_t sum = std::int64_t{count} + change;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

void Character::loadStaticConfig(ConfigFile& configFile) {
    configFile.getNumber("Character", "invincibleTime", invincibleTime, 3.0f, NumberRange::any());
}

Character::Character(const Rect& spawn, int direction, int wins)
    : Entity(spawn, direction),
      stats{},
      activeBombs(0),
      throwPower(idleThrowPower),
      homingTarget(nullptr),
      hudSprite(nullptr),
      invincibility(0.0f),
      previousRect(spawn),
      dead(false),
      deathSpin(0.0f),
      deathTimer(0.0f),
      deathRise(0.0f),
      wins(wins),
      virus(nullptr),
      colourIndex(0),
      targeted(false),
      colour{50.0f, 50.0f, 50.0f},
      regrowBlocked(false),
      moveTime(0.0f) {
    height = 4.0f;
    loadConfig();
    animation.setOffset(32, 96);
    face.setOffset(32, 96);
    targetMarker.setOffset(15, 110);
    rect.w = side;
    rect.h = side;
    rect.x = spawn.x + spawn.w * 0.5f - side * 0.5f;
    rect.y = spawn.y + spawn.h * 0.5f - side * 0.5f;
    // A spawn rectangle can come from another machine: the figure never starts off the map.
    Map& map = *game->getMap();
    if (map.isRectOutside(rect)) {
        rect = heldInsideMap(rect, map);
    }
    previousRect = rect;
    setFrames(direction);
    setAnimationDurations();
    targetMarker.setFrames(textureManager->getHomingArrowFrames());
    targetMarker.setDuration(1.0f);
    if (FAILED(D3DXCreateSprite(gameDX->getDevice(), &hudSprite))) {
        hudSprite = nullptr;
    }
    z = static_cast<float>(map.maxHeightUnder(rect));
    gameDX->addListener(this);
}

Character::~Character() {
    gameDX->removeListener(this);
    // The trace ends with the first figure destroyed; later lines are dropped.
    characterLog.close();
    if (hudSprite != nullptr) {
        hudSprite->Release();
    }
    // Deleted with its carrier, not undone.
    delete virus;
}

void Character::loadConfig() {
    // What a figure can play with: it lives, walks no faster than its steps can be checked, throws
    // bombs of a size class and fires homing bombs that the joining machines take; a blast and a
    // bomb size fit the bytes that carry them to the other machines. A top power at or below the
    // idle power is a figure that never charges a throw, so that its keys throw nothing. The caps
    // hold power-ups only: a configured value may lie above them (the default numHoming does).
    config->getNumber("Character", "blastSize", stats.blastSize, 2.0f,
                      NumberRange::atLeast(0, 255));
    config->getNumber("Character", "detonationDelay", stats.detonationDelay, 5.0f,
                      NumberRange::any());
    config->getNumber("Character", "hp", stats.hp, 1, NumberRange::atLeast(1));
    config->getNumber("Character", "maxBombs", stats.maxBombs, 1, NumberRange::atLeast(0));
    config->getNumber("Character", "maxPower", stats.maxPower, 1.0f, NumberRange::atLeast(0));
    config->getNumber("Character", "speed", stats.speed, 3.0f, NumberRange::above(0, fastestSpeed));
    config->getNumber("Character", "powerRate", stats.powerRate, 0.5f, NumberRange::above(0));
    config->getNumber("Character", "numHoming", stats.numHoming, 50, NumberRange::atLeast(0));
    config->getNumber("Character", "homingSpeed", stats.homingSpeed, 3.0f,
                      NumberRange::above(0, HomingBomb::fastestSpeed));
    config->getNumber("Character", "bombSize", stats.bombSize, 1,
                      NumberRange::atLeast(1, 255));
}

void Character::setColour(int index) {
    colourIndex = index;
    const int* tint = index >= 0 && index < colourCount ? colourTable[index] : nullptr;
    colour[0] = tint != nullptr ? static_cast<float>(tint[0]) : 0.0f;
    colour[1] = tint != nullptr ? static_cast<float>(tint[1]) : 255.0f;
    colour[2] = tint != nullptr ? static_cast<float>(tint[2]) : 0.0f;
}

int Character::getColour() {
    return colourIndex;
}

void Character::setWins(int newWins) {
    wins = newWins;
    z = static_cast<float>(game->getMap()->maxHeightUnder(rect));
}

CharacterStats& Character::getStats(CharacterStats& out) {
    out = stats;
    return out;
}

bool Character::applyStats(const CharacterStats& change) {
    const CharacterStats before = stats;
    stats.speed += change.speed;
    stats.hp = countPlus(stats.hp, change.hp);
    stats.maxBombs = countPlus(stats.maxBombs, change.maxBombs);
    stats.blastSize += change.blastSize;
    stats.detonationDelay += change.detonationDelay;
    stats.maxPower += change.maxPower;
    stats.powerRate += change.powerRate;
    stats.numHoming = countPlus(stats.numHoming, change.numHoming);
    stats.homingSpeed += change.homingSpeed;
    stats.bombSize = countPlus(stats.bombSize, change.bombSize);

    // A field over its cap keeps the value it had before; the call then counts as refused. A
    // field that was above its cap before (a configured value, the default 50 homing bombs) and
    // that the change leaves alone refuses nothing: a power-up's change would otherwise be kept by
    // the figure while the power-up counts as not taken, so its taker would gain it at every touch
    // without a word to the joining machines.
    bool accepted = true;
    auto holdToCap = [&accepted](auto& value, auto old, auto changeOf, auto cap) {
        if (value > cap) {
            value = old;
            if (changeOf != 0) accepted = false;
        }
    };
    holdToCap(stats.hp, before.hp, change.hp, hpCap);
    holdToCap(stats.maxPower, before.maxPower, change.maxPower, maxPowerCap);
    holdToCap(stats.speed, before.speed, change.speed, speedCap);
    holdToCap(stats.numHoming, before.numHoming, change.numHoming, numHomingCap);
    holdToCap(stats.maxBombs, before.maxBombs, change.maxBombs, maxBombsCap);
    holdToCap(stats.bombSize, before.bombSize, change.bombSize, bombSizeCap);

    setAnimationDurations();
    return accepted;
}

void Character::kill() {
    stats.hp = 0;
}

void Character::consumeHomingBomb() {
    --stats.numHoming;
}

void Character::setVirus(Virus* newVirus) {
    virus = newVirus;
}

Virus* Character::getVirus() {
    return virus;
}

bool Character::isAlive() {
    return !dead && stats.hp > 0;
}

bool Character::isDead() {
    return dead;
}

bool Character::isInvincible() {
    return invincibility > 0.0f;
}

float Character::getZ() {
    return z;
}

void Character::setFrames(int newDirection) {
    // Only the four directions have frames; another value (a byte from another machine) keeps
    // the frames shown.
    if (newDirection < UpLeft || newDirection > DownLeft) {
        return;
    }
    animation.setFrames(textureManager->getCharacterFrames(newDirection, false));
    face.setFrames(textureManager->getCharacterFrames(newDirection, true));
}

void Character::setAnimationDurations() {
    animation.setDuration(1.0f / stats.speed);
    face.setDuration(1.0f / stats.speed);
}
