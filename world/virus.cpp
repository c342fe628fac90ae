#include "virus.h"

#include <cstdlib>

#include "announced_throw.h"
#include "character.h"
#include "framework/config_file.h"
#include "match/multiplayer.h"
#include "platform/zekorum/zekorum.h"
#include "sound/sound_system.h"

float Virus::lifeTime = 20.0f;
float Virus::slowSpeed = 2.0f;
float Virus::delayTime = 20.0f;
float Virus::weakPower = 0.2f * 1.01f;

namespace {

// The face's green swings between these at 150 per second: 255, 180 and back in one second.
constexpr float pulseHigh = 255.0f;
constexpr float pulseLow = 180.0f;
constexpr float pulseRate = 150.0f;

// A forced throw leaves no charge at all: the next one needs the whole charging time.
constexpr float powerAfterForcedThrow = 0.0f;

CharacterStats negated(const CharacterStats& change) {
    return {-change.speed,           -change.hp,       -change.maxBombs,  -change.blastSize,
            -change.detonationDelay, -change.maxPower, -change.powerRate, -change.numHoming,
            -change.homingSpeed,     -change.bombSize};
}

}  // namespace

void Virus::loadStaticConfig(ConfigFile& config) {
    // The speed and the throw's top power that a virus sets are held as a figure's own are.
    config.getNumber("Virus", "lifeTime", lifeTime, 20.0f, NumberRange::any());
    config.getNumber("Virus", "slowSpeed", slowSpeed, 2.0f,
                     NumberRange::above(0, Character::fastestSpeed));
    config.getNumber("Virus", "delayTime", delayTime, 20.0f, NumberRange::any());
    config.getNumber("Virus", "weakPower", weakPower, 0.2f * 1.01f, NumberRange::atLeast(0));
}

bool Virus::isOfKind(Virus* virus, VirusKind kind) {
    return virus != nullptr && virus->getKind() == kind;
}

Virus::Virus(VirusKind kind, Character* carrier) : Virus(kind, carrier, lifeTime) {}

Virus::Virus(VirusKind kind, Character* carrier, float lifeSeconds)
    : life(lifeSeconds),
      change{},
      carrier(carrier),
      kind(kind),
      pulse(pulseHigh),
      pulseRising(false),
      nextThrowAt(0.0f) {
    CharacterStats current;
    carrier->getStats(current);
    // A value that the kind sets is reached by adding the difference to the carrier's own.
    switch (kind) {
        case Slowdown:
            change.speed = slowSpeed - current.speed;
            soundSystem->playSlowdown();
            break;
        case Constipation:
            change.maxBombs = -current.maxBombs;
            change.numHoming = -current.numHoming;
            soundSystem->playConstipation();
            break;
        case Bombarrhea:
            nextThrowAt = life - 1.0f;
            soundSystem->playBombarrhea();
            break;
        case Frailty:
            change.maxPower = weakPower - current.maxPower;
            soundSystem->playFrailty();
            break;
        case Slowbombs:
            change.detonationDelay = delayTime - current.detonationDelay;
            soundSystem->playSlowbombs();
            break;
        case Shrink:
            change.speed = slowSpeed - current.speed;
            change.maxPower = weakPower - current.maxPower;
            carrier->setShrunk(true);
            soundSystem->playShrink();
            break;
        default:
            break;
    }
    // What the caps refuse of the change is not taken out of it: the end takes back all of it.
    carrier->applyStats(change);
}

Virus::~Virus() = default;

bool Virus::update(float dt) {
    life -= dt;
    pulseStep(dt);
    forcedThrowStep(dt);
    if (life > 0.0f) {
        return false;
    }
    finish();
    return true;
}

void Virus::pulseStep(float dt) {
    const float step = pulseRate * dt;
    if (pulseRising) {
        pulse += step;
        if (pulse >= pulseHigh) {
            pulse = pulseHigh;
            pulseRising = false;
        }
    } else {
        pulse -= step;
        if (pulse <= pulseLow) {
            pulse = pulseLow;
            pulseRising = true;
        }
    }
}

void Virus::forcedThrowStep(float dt) {
    // The host and the local program throw for a living carrier; a joining machine learns of the
    // bomb from the host.
    if (kind != Bombarrhea || clientInterface->isConnected() || !carrier->isAlive()) {
        return;
    }
    carrier->chargeThrow(dt);
    if (!carrier->isCharging() || life > nextThrowAt) {
        return;
    }
    const int r = std::rand() % 5;
    nextThrowAt = life - static_cast<float>(r) + 1.0f;
    throwAnnouncedBomb(carrier);
    carrier->setThrowPower(powerAfterForcedThrow);
}

void Virus::finish() {
    carrier->applyStats(negated(change));
    if (kind == Shrink) {
        carrier->setShrunk(false);
    }
}

VirusKind Virus::getKind() {
    return kind;
}

int Virus::getColour() {
    return static_cast<int>(pulse);
}

Virus* Virus::spreadTo(Character* other) {
    return new Virus(kind, other, life);
}
