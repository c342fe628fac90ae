#include "bomb.h"

#include "explosion.h"
#include "framework/globals.h"
#include "framework/park_miller_random.h"
#include "framework/texture_manager.h"
#include "map.h"
#include "match/game.h"
#include "match/game_messages.h"
#include "particle.h"
#include "sound/sound_system.h"

namespace {

// A fresh random number in (0, 1).
float unitRandom() {
    return static_cast<float>(nextRandom()) / 2147483648.0f;
}

// A joining machine once connected: the host decides some of its bombs' explosions.
bool isConnectedClient() {
    return clientInterface->isConnected();
}

// The velocity and life of one explosion particle; each burst throws 40 of them one way.
struct Burst {
    float vx, vxSpread, vy, vySpread, vz, vzSpread, life;
};

constexpr Burst bursts[5] = {
    {-1.0f, 2.0f, 3.0f, 4.0f, 1.0f, 1.5f, 1.0f},    // towards +y
    {-1.0f, 2.0f, -7.0f, 4.0f, 1.0f, 1.5f, 1.0f},   // towards -y
    {3.0f, 4.0f, -1.0f, 2.0f, 1.0f, 1.5f, 1.0f},    // towards +x
    {-7.0f, 4.0f, -1.0f, 2.0f, 1.0f, 1.5f, 1.0f},   // towards -x
    {-1.5f, 3.0f, -1.5f, 3.0f, 10.0f, 5.0f, 2.0f},  // straight up
};
constexpr int particlesPerBurst = 40;

}  // namespace

Bomb::Bomb(const Rect& rect, int direction, float blastSize, float detonationDelay)
    : Entity(rect, direction), blastSize(blastSize), fuse(detonationDelay) {
    animation.setScale(0.6f);
    animation.setOffset(19, 60);
    animation.setFrames(textureManager->getBombFrames(direction));
    // One pass of the frames spans the fuse.
    animation.setDuration(fuse);
    animation.play();
}

Bomb::~Bomb() = default;

void Bomb::draw(const float point[2]) {
    animation.draw(point);
}

float Bomb::getZ() {
    return elevation;
}

void Bomb::onCollision(Entity* other) {
    if (dynamic_cast<Explosion*>(other) != nullptr) fuse = 0.0f;
}

bool Bomb::update(float dt) {
    animation.update(dt);
    age += dt;
    if (age >= fuse || exploded) {
        if (!isConnectedClient() || networkMode == explodedByEveryMachine) {
            explode();
            soundSystem->playExplosion();
            return exploded;
        }
    }
    giveOffSparks();
    return exploded;
}

void Bomb::giveOffSparks() {
    // 50 sparks per second of age, whatever the step length.
    const int n = static_cast<int>(50.0f * age) - sparksEmitted;
    for (int i = 0; i < n; ++i) {
        const Vector3 position{rect.x, rect.y, getZ() + 1.0f};
        Vector3 velocity;
        velocity.z = 3.0f + 7.0f * unitRandom();
        velocity.y = 0.4f * unitRandom() - 0.2f;
        velocity.x = 0.4f * unitRandom() - 0.2f;
        const float life = 1.0f + 0.5f * unitRandom();
        auto* spark = new Particle(position, velocity, life);
        // Opaque white to yellow.
        spark->setColour(0xFFFFFF00u | nextRandom() % 255);
        spark->setSize(1.0f);
        spark->setBounce(0.0f);
        game->addEffect(spark);
    }
    sparksEmitted += n;
}

void Bomb::explode() {
    exploded = true;
    game->unregisterNetworkObject(getId());
    if (networkMode == announcedByHost) {
        HomingBombExplodedMessage message{};
        message.networkId = getId();
        message.tileColumn = static_cast<std::uint8_t>(static_cast<int>(rect.x));
        message.tileRow = static_cast<std::uint8_t>(static_cast<int>(rect.y));
        message.elevation = elevation;
        game->sendHomingBombExploded(message);
    }
    const int c = static_cast<int>(rect.x);
    const int r = static_cast<int>(rect.y);
    // The centre, also when the bomb's corner lies off the map.
    game->addEntity(
        new Explosion(Rect{static_cast<float>(c), static_cast<float>(r), 0.99f, 0.99f}, elevation));
    throwBursts();
    spread(c, r);
    soundSystem->playExplosion();
}

void Bomb::throwBursts() {
    const Vector3 origin{rect.x + rect.w / 2.0f, rect.y + rect.h / 2.0f, getZ() + 2.0f};
    for (const Burst& burst : bursts) {
        for (int i = 0; i < particlesPerBurst; ++i) {
            Vector3 velocity;
            velocity.z = burst.vz + burst.vzSpread * unitRandom();
            velocity.y = burst.vy + burst.vySpread * unitRandom();
            velocity.x = burst.vx + burst.vxSpread * unitRandom();
            const float life = burst.life + unitRandom();
            auto* particle = new Particle(origin, velocity, life);
            // Translucent orange to yellow.
            const std::uint32_t green = 128 + nextRandom() % 128;
            particle->setColour(0xA0FF0020u | green << 8);
            game->addEffect(particle);
        }
    }
}

void Bomb::spread(int c, int r) {
    if (blastSize < 1.0f) return;
    Map* map = game->getMap();
    // +x, -y, -x, +y: the four directions advance together, distance by distance.
    constexpr int steps[4][2] = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}};
    bool stopped[4] = {false, false, false, false};
    for (int s = 1; static_cast<float>(s) <= blastSize; ++s) {
        for (int d = 0; d < 4; ++d) {
            if (stopped[d]) continue;
            const Rect tile{static_cast<float>(c + steps[d][0] * s),
                            static_cast<float>(r + steps[d][1] * s), 0.99f, 0.99f};
            // Off the map nothing happens at this distance; the direction goes on.
            if (map->isRectOutside(tile)) continue;
            const float position[2] = {tile.x, tile.y};
            if (static_cast<float>(map->tileAt(position)->height) <= elevation) {
                game->addEntity(new Explosion(tile, elevation));
            } else {
                stopped[d] = true;
            }
        }
    }
}
