#include "powerup.h"

#include <cmath>
#include <cstdlib>

#include "character.h"
#include "framework/config_file.h"
#include "framework/globals.h"
#include "framework/park_miller_random.h"
#include "framework/texture_manager.h"
#include "match/game.h"
#include "platform/zekorum/zekorum.h"
#include "respawn_powerup.h"
#include "sound/sound_system.h"

float Powerup::respawnTime = 5.0f;
int Powerup::virusProb = 10;

namespace {

constexpr float pi = 3.14159265f;
// pi / 2^31: the bobbing starts at a phase between 0 and pi.
constexpr float phaseScale = 1.4629181e-9f;
// The icon rises and sinks by up to this many pixels, one full swing every 2 seconds.
constexpr float bobPixels = 20.0f;
constexpr int offsetX = 32;
constexpr int offsetY = 60;
constexpr int iconAlpha = 185;
constexpr int virusKinds = 6;

}  // namespace

void Powerup::loadStaticConfig(ConfigFile* config) {
    config->getNumber("Powerup", "respawnTime", respawnTime, 5.0f, NumberRange::any());
    config->getNumber("Powerup", "virusProb", virusProb, 10, NumberRange::any());
}

Powerup::Powerup(const Rect& rect, float z, char kind)
    : Entity(rect, DownLeft),
      phase(0.0f),
      kind(kind),
      change{},
      taken(false),
      infected(false),
      index(0) {
    height = 2.0f;
    this->z = z;
    phase = static_cast<float>(nextRandom()) * phaseScale;
    animation.setOffset(offsetX, offsetY);
    animation.setAlpha(iconAlpha);
    FrameList* icon = nullptr;
    switch (kind) {
        case 'B':
            change.maxBombs = 1;
            icon = textureManager->getMaxBombsIcon();
            break;
        case 'D':
            change.speed = 0.25f;
            icon = textureManager->getSpeedIcon();
            break;
        case 'E':
            change.blastSize = 1.0f;
            icon = textureManager->getBlastRadiusIcon();
            break;
        case 'G':
            change.numHoming = 1;
            icon = textureManager->getHomingBombIcon();
            break;
        case 'H':
            change.hp = 1;
            icon = textureManager->getHitPointIcon();
            break;
        case 'T':
            change.maxPower = 0.1f;
            icon = textureManager->getPowerIcon();
            break;
        case 'Z':
            change.bombSize = 1;
            icon = textureManager->getSizeIcon();
            break;
        default:
            break;
    }
    if (icon != nullptr) {
        animation.setFrames(icon);
    }
    // "At most": a virusProb of 0 still infects one power-up in a hundred.
    infected = static_cast<int>(nextRandom() % 100) <= virusProb;
}

Powerup::~Powerup() = default;

void Powerup::draw(const float point[2]) {
    animation.draw(point);
}

float Powerup::getZ() {
    return z;
}

bool Powerup::update(float dt) {
    phase += dt;
    const int rise = static_cast<int>(bobPixels * std::sin(pi * phase));
    animation.setOffset(offsetX, offsetY + rise);
    return taken;
}

void Powerup::setIndex(int newIndex) {
    index = newIndex;
}

int Powerup::getIndex() {
    return index;
}

bool Powerup::isTaken() {
    return taken;
}

void Powerup::pickUp(Character* taker) {
    if (clientInterface->isConnected() || taken) {
        return;
    }
    Virus* virus = taker->getVirus();
    const bool refused = Virus::isOfKind(virus, Constipation) && (kind == 'B' || kind == 'G');
    PowerupTakenMessage message;
    message.playerId = static_cast<std::uint8_t>(taker->getColour());
    message.powerupIndex = static_cast<std::uint8_t>(index);
    if (infected) {
        taken = virus == nullptr;
        if (taken) {
            const auto caught = static_cast<VirusKind>(std::rand() % virusKinds);
            message.kind = static_cast<std::uint8_t>(caught);
            game->sendPowerupTaken(message);
            taker->setVirus(new Virus(caught, taker));
        }
    }
    // A figure that already carries a virus takes an infected power-up as a plain one.
    if (!taken && !refused) {
        message.kind = NoInfection;
        taken = taker->applyStats(change);
        if (taken) {
            game->sendPowerupStatChange(message);
        }
    }
    // Refused or capped: the power-up stays, and the figure tries again at its next touch.
    if (!taken) {
        return;
    }
    leaveFreshCopy(respawnTime);
    if (!infected) {
        soundSystem->playPowerPickup();
    }
}

void Powerup::confirmPickup(Character* taker, float latency) {
    taker->applyStats(change);
    leaveFreshCopy(respawnTime - latency);
    soundSystem->playPowerPickup();
    taken = true;
}

void Powerup::confirmInfection(Character* taker, float latency, VirusKind caught) {
    // Every machine ends a virus by its own clock: one still carried here ends now, before the
    // host's takes its place.
    if (Virus* carried = taker->getVirus()) {
        carried->finish();
        delete carried;
        taker->setVirus(nullptr);
    }
    taker->setVirus(new Virus(caught, taker));
    leaveFreshCopy(respawnTime - latency);
    taken = true;
}

void Powerup::leaveFreshCopy(float delay) {
    auto* fresh = new Powerup(rect, z, kind);
    fresh->setIndex(index);
    // The taken power-up leaves the match at its next update; the waiting copy stands for the
    // number from now on. A joining machine can hear of the host's taking of the returned copy
    // before its own copy is back, and then repeats it on the waiting one.
    game->registerPowerup(fresh, index);
    game->addGameLogic(new RespawnPowerup(fresh, delay));
}
