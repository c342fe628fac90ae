#include "respawn_powerup.h"

#include <cstdint>

#include "framework/park_miller_random.h"
#include "match/game.h"
#include "particle.h"
#include "powerup.h"
#include "sound/sound_system.h"

namespace {

// Seconds before the return at which the spawn sound plays.
constexpr float warningTime = 0.9f;
constexpr int burstParticles = 25;
// 10 / 2^31: upward speeds from 0 to 10.
constexpr float upScale = 4.656613e-9f;
constexpr float twoTo30 = 1073741824.0f;
constexpr float twoTo31 = 2147483648.0f;

// Half-transparent blue: alpha 0x80, red 0x4E, green 0x81 and a blue from 207 to 255.
std::uint32_t burstColour(std::uint32_t blueDraw) {
    return 0x804E8100u | (207u + blueDraw % 49u);
}

}  // namespace

RespawnPowerup::RespawnPowerup(Powerup* fresh, float delay)
    : timeLeft(delay), powerup(fresh), warned(false) {}

RespawnPowerup::~RespawnPowerup() {
    delete powerup;
}

bool RespawnPowerup::update(float dt) {
    timeLeft -= dt;
    if (!warned) {
        if (timeLeft <= warningTime) {
            soundSystem->playPowerSpawn();
            warned = true;
        }
        return powerup == nullptr;
    }
    if (timeLeft <= 0.0f) {
        respawn();
    }
    return powerup == nullptr;
}

void RespawnPowerup::respawn() {
    // Taken while it waited: a fresher copy has replaced it, and this one does not come back.
    if (powerup->isTaken()) {
        delete powerup;
        powerup = nullptr;
        return;
    }
    const Rect& rect = *powerup->getPosition();
    const Point centre = rect.getCenter();
    const float base = powerup->getZ() + 2.0f;
    for (int i = 0; i < burstParticles; ++i) {
        const float vz = static_cast<float>(nextRandom()) * upScale;
        const float vy = static_cast<float>(nextRandom()) / twoTo30 - 1.0f;
        const float vx = static_cast<float>(nextRandom()) / twoTo30 - 1.0f;
        const float life = static_cast<float>(nextRandom()) / twoTo31 + 1.0f;
        auto* particle = new Particle({centre.x, centre.y, base}, {vx, vy, vz}, life);
        particle->setColour(burstColour(nextRandom()));
        particle->setBounce(0.0f);
        game->addEffect(particle);
    }
    game->addEntity(powerup);
    game->registerPowerup(powerup, powerup->getIndex());
    powerup = nullptr;
}
