// The ordinary bomb: thrown from above the thrower's head in an arc along one map axis, it bounces
// back off higher tiles, the map's edges and (on the host) figures, lands on the first ground that
// reaches its height and then burns the rest of its fuse. Every machine flies it the same way.
#pragma once

#include <cstdint>

#include "bomb.h"

class Character;

class ThrownBomb : public Bomb {
public:
    // ownerRect is the thrower's rectangle; bombSize is its size class, 1 to 4 (above 4 counts as
    // 4).
    ThrownBomb(const Rect& ownerRect, int direction, float blastSize, float detonationDelay,
               float throwPower, std::uint8_t bombSize, Character* owner);

    void draw(const float point[2]) override;
    void onCollision(Entity* other) override;
    bool update(float dt) override;
    // Size class 1: figures walk through it.
    virtual bool isSmallest();

    // Turns back along the axis and starts the horizontal flight afresh from here.
    void bounce();
    // Host side of a bounce off a figure whose top is at the given height; announces it.
    void bounceOffCharacter(float top);
    // Joining side of the host's bounce off a figure.
    void confirmBounce(float hostAge, float startX, float startY, float startZ);
    // A joining machine's copy built one message delay late: replays the fixed steps of that delay
    // (at most a second's, and never the step that burns the fuse down) to fly level with the
    // host's bomb.
    void catchUp(float latency);

private:
    float flightTime = 0.0f;
    float riseTime = 0.0f;
    float startX;
    float startY;
    float startZ;
    float speed;
    float angle;
    Character* owner;
    bool landed = false;
    int bombSize;
};
