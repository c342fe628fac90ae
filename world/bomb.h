// The common base of the thrown and the homing bomb: a fuse that burns while the bomb gives off
// sparks, and the explosion that puts an Explosion on the bomb's tile and along the map's two axes
// until a higher tile stops each direction. Every bomb is a network object; its networkMode fixes
// which machine explodes it.
#pragma once

#include <cstdint>

#include "entity.h"
#include "match/network_object.h"

class Bomb : public Entity, public NetworkObject {
public:
    // Every machine explodes the bomb by its own fuse.
    static constexpr std::uint8_t explodedByEveryMachine = 1;
    // The host explodes the bomb and announces it; joining machines wait for the host's message.
    static constexpr std::uint8_t announcedByHost = 2;

    Bomb(const Rect& rect, int direction, float blastSize, float detonationDelay);
    ~Bomb() override;

    void draw(const float point[2]) override;
    float getZ() override;
    // An explosion cuts the fuse: the bomb goes off in its next update.
    void onCollision(Entity* other) override;
    // Age, sparks and the fuse; true once the bomb has exploded.
    bool update(float dt) override;
    // Explosions on the bomb's tile and along the axes, particles and the sound.
    void explode();

protected:
    float blastSize;
    float fuse;
    float elevation = -1.0f;
    int sparksEmitted = 0;
    float age = 0.0f;
    bool exploded = false;
    std::uint8_t networkMode = 0;

private:
    void giveOffSparks();
    void throwBursts();
    void spread(int column, int row);
};
