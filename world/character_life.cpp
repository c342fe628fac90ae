// A figure's life in every fixed step: the trace line, growing back, invincibility, its collisions
// with other figures, bombs and explosions, taking hits, and the death sequence.
#include <cstdint>

#include "bomb.h"
#include "character.h"
#include "explosion.h"
#include "framework/globals.h"
#include "framework/park_miller_random.h"
#include "framework/texture_manager.h"
#include "framework/trace_streams.h"
#include "match/game.h"
#include "match/game_messages.h"
#include "match/multiplayer.h"
#include "particle.h"
#include "platform/zekorum/zekorum.h"
#include "powerup.h"
#include "sound/sound_system.h"
#include "thrown_bomb.h"
#include "virus.h"

namespace {

constexpr float twoTo31 = 2147483648.0f;
constexpr float twoTo30 = 1073741824.0f;
constexpr float twoTo32 = 4294967296.0f;

// Seconds after death at which the figure turns into an explosion, and the time that marks the
// sequence as over.
constexpr float explodeAt = 4.5f;
constexpr float deathOver = 25.0f;

// An opaque particle colour: red from 192 up, green below 64, no blue.
std::uint32_t emberColour(std::uint32_t redDraw, std::uint32_t greenDraw) {
    return 0xFF000000u | ((192u + redDraw % 64u) << 16) | ((greenDraw % 64u) << 8);
}

float fraction(std::uint32_t draw, float scale, float range) {
    return static_cast<float>(draw) * scale / range;
}

// On a joining machine the host decides hits and infections and announces them.
bool decidesHits() {
    return !clientInterface->isConnected();
}

}  // namespace

bool Character::update(float dt) {
    characterLog << moveTime << "\n";
    if (regrowBlocked) {
        setShrunk(false);
    }
    height = Virus::isOfKind(virus, Shrink) ? 1.0f : 4.0f;
    animation.update(dt);
    face.update(dt);
    targetMarker.update(dt);
    if (invincibility > 0.0f) {
        invincibility -= dt;
    }
    if (virus != nullptr && virus->update(dt)) {
        delete virus;
        virus = nullptr;
    }
    if (stats.hp <= 0 && !dead) {
        soundSystem->playDeath();
        dead = true;
        setAlpha(255);
    }
    if (dead && deathTimer < deathOver) {
        advanceDeath(dt);
    }
    return false;
}

void Character::advanceDeath(float dt) {
    addDeathParticles();
    deathSpin -= dt;
    deathTimer += dt;
    if (deathSpin < 0.0f && deathTimer < explodeAt) {
        // Turns faster as it rises: the interval shrinks with every pixel of rise.
        deathSpin = (1.0f - 0.06f * deathRise) * 0.4f;
        setFrames(static_cast<int>(deathRise) % 4);
        deathRise += 100.0f * dt;
        animation.setOffset(32, static_cast<int>(deathRise) + 96);
        face.setOffset(32, static_cast<int>(deathRise) + 96);
    }
    if (deathTimer >= explodeAt && deathTimer < deathOver) {
        soundSystem->playExplosion();
        for (Animation* part : {&animation, &face}) {
            part->stop();
            part->setOffset(256, static_cast<int>(deathRise) + 256);
            part->setAlpha(255);
            part->setFading(true);
            part->setScale(8.0f);
            part->setFrames(textureManager->getExplosionFrames());
            part->setDuration(0.5f);
            part->play();
        }
        deathTimer = deathOver;
    }
}

void Character::addDeathParticles() {
    for (int i = 0; i < 3; ++i) {
        const std::uint32_t r1 = nextRandom();
        const std::uint32_t r2 = nextRandom();
        const std::uint32_t r3 = nextRandom();
        const std::uint32_t r4 = nextRandom();
        const Vector3 velocity{fraction(r2, 10.0f, twoTo31), fraction(r1, 10.0f, twoTo31),
                               fraction(r3, 15.0f, twoTo31)};
        const Vector3 position{rect.x, rect.y,
                               getZ() + deathRise / 24.0f + 2.0f + fraction(r4, 1.0f, twoTo30)};
        auto* particle = new Particle(position, velocity, 10.0f);
        const std::uint32_t r5 = nextRandom();
        const std::uint32_t r6 = nextRandom();
        particle->setColour(emberColour(r5, r6));
        particle->setBounce(0.0f);
        particle->setSize(2.0f);
        game->addEffect(particle);
    }
}

void Character::takeHit() {
    // Where this machine decides hits, an invincible figure takes none. On a joining machine every
    // hit that the host announces counts: the host let it through, and this machine's copy of the
    // invincibility may not have run out yet when one announcement follows the last sooner than
    // the host sent it, as a link whose delay varies has it.
    if (invincibility > 0.0f && decidesHits()) {
        return;
    }
    CharacterHitMessage message{};
    message.playerId = static_cast<std::uint8_t>(colourIndex);
    game->sendCharacterHit(message);
    --stats.hp;
    if (stats.hp > 0) {
        soundSystem->playOw();
    }
    invincibility = invincibleTime;
    addHitParticles();
}

void Character::addHitParticles() {
    for (int i = 0; i < 25; ++i) {
        const std::uint32_t r1 = nextRandom();
        const std::uint32_t r2 = nextRandom();
        const std::uint32_t r3 = nextRandom();
        const std::uint32_t r4 = nextRandom();
        const std::uint32_t r5 = nextRandom();
        const Vector3 velocity{fraction(r3, 1.0f, twoTo31) - 0.5f,
                               fraction(r2, 1.0f, twoTo31) - 0.5f, fraction(r1, 3.0f, twoTo31)};
        const Vector3 position{rect.x, rect.y, getZ() + 1.0f + fraction(r4, 3.0f, twoTo31)};
        auto* particle = new Particle(position, velocity, 1.0f + fraction(r5, 1.0f, twoTo32));
        const std::uint32_t r6 = nextRandom();
        const std::uint32_t r7 = nextRandom();
        particle->setColour(emberColour(r6, r7));
        particle->setBounce(0.0f);
        particle->setSize(3.0f);
        game->addEffect(particle);
    }
}

void Character::onCollision(Entity* other) {
    // A figure whose life is over takes neither power-ups nor hits; it still passes its virus on.
    if (auto* powerup = dynamic_cast<Powerup*>(other)) {
        if (isAlive()) powerup->pickUp(this);
        return;
    }
    if (auto* figure = dynamic_cast<Character*>(other)) {
        if (figure->isDead()) {
            return;
        }
        // A step into another figure is taken back. Figures that already overlapped before the
        // step (a shared start, places from another machine) do not hold each other, whatever the
        // step, until they are apart: taking back their steps would hold a figure in place where
        // the map's edge or a wall leaves it no step out. Both are judged by where their steps
        // started, so that they decide alike whichever reacts first.
        if (overlapArea(rectBeforeStep(), figure->rectBeforeStep()) == 0.0f) {
            restorePosition();
        }
        // The host passes a virus on with its remaining life and announces it.
        if (decidesHits() && virus != nullptr && figure->getVirus() == nullptr) {
            figure->setVirus(virus->spreadTo(figure));
            InfectionMessage message;
            message.playerId = static_cast<std::uint8_t>(figure->getColour());
            message.virusKind = static_cast<std::uint8_t>(virus->getKind());
            game->sendInfection(message);
        }
        return;
    }
    if (auto* bomb = dynamic_cast<Bomb*>(other)) {
        auto* thrown = dynamic_cast<ThrownBomb*>(bomb);
        if (thrown == nullptr || !thrown->isSmallest()) {
            restorePosition();
        }
        return;
    }
    if (dynamic_cast<Explosion*>(other) != nullptr && decidesHits() && isAlive()) {
        takeHit();
    }
}
