#include "thrown_bomb.h"

#include <algorithm>
#include <cmath>

#include "character.h"
#include "framework/globals.h"
#include "map.h"
#include "match/game.h"
#include "match/game_messages.h"

namespace {

// The launch angle, 7 pi / 16, and the gravity of the vertical flight (height units per s^2).
constexpr float launchAngle = 1.3744467f;
constexpr float gravity = 18.0f;
// The bomb starts this far above the highest tile under the thrower: just above a figure's head.
constexpr float throwHeight = 4.0f + 0.1f;
// A bomb that falls onto a figure bounces from this far above the figure's top.
constexpr float bounceClearance = 0.3f;
// The longest message delay (seconds) that a joining machine's copy makes up for.
constexpr float maxCatchUp = 1.0f;

// The look and extent of one size class.
struct SizeClass {
    float height;
    float scale;
    int offsetX;
    int offsetY;
    float side;
};

constexpr SizeClass sizeClasses[4] = {
    {0.1f, 0.3f, 9, 25, 0.0f},
    {1.5f, 0.45f, 14, 48, 0.25f},
    {2.0f, 0.6f, 19, 61, 0.4f},
    {3.0f, 0.8f, 25, 83, 0.5f},
};

}  // namespace

ThrownBomb::ThrownBomb(const Rect& ownerRect, int direction, float blastSize, float detonationDelay,
                       float throwPower, std::uint8_t bombSize, Character* owner)
    : Bomb(ownerRect, direction, blastSize, detonationDelay),
      startX(ownerRect.x),
      startY(ownerRect.y),
      owner(owner),
      bombSize(bombSize) {
    networkMode = explodedByEveryMachine;
    startZ = elevation =
        static_cast<float>(game->getMap()->maxHeightUnder(ownerRect)) + throwHeight;
    angle = launchAngle;
    speed = throwPower * 30.0f;
    // A size class below 1 keeps Bomb's look and the thrower's extent.
    if (bombSize >= 1) {
        const SizeClass& size = sizeClasses[bombSize > 4 ? 3 : bombSize - 1];
        height = size.height;
        animation.setScale(size.scale);
        animation.setOffset(size.offsetX, size.offsetY);
        rect.w = size.side;
        rect.h = size.side;
    }
    // Centred on the thrower; the flight still starts from the thrower's corner.
    rect.x = ownerRect.x + ownerRect.w / 2.0f - rect.w / 2.0f;
    rect.y = ownerRect.y + ownerRect.h / 2.0f - rect.h / 2.0f;
}

void ThrownBomb::draw(const float point[2]) {
    Bomb::draw(point);
}

bool ThrownBomb::isSmallest() {
    return bombSize == 1;
}

bool ThrownBomb::update(float dt) {
    flightTime += dt;
    riseTime += dt;
    if (!landed) {
        Map* map = game->getMap();
        const int ground = map->maxHeightUnder(rect);
        if (static_cast<float>(ground) >= elevation) {
            elevation = static_cast<float>(ground);
            landed = true;
        } else {
            Rect candidate = rect;
            const float d = std::cos(angle) * flightTime * speed;
            bool flies = true;
            switch (direction) {
                case 0:
                    candidate.x = startX - d;
                    break;
                case 1:
                    candidate.y = startY - d;
                    break;
                case 2:
                    candidate.x = startX + d;
                    break;
                case 3:
                    candidate.y = startY + d;
                    break;
                default:
                    flies = false;
                    break;
            }
            if (flies) {
                elevation = startZ + std::sin(angle) * riseTime * speed -
                            riseTime * riseTime * gravity * 0.5f;
            }
            // A tile exactly at the bomb's height lets it pass.
            if (map->isRectOutside(candidate) ||
                static_cast<float>(map->maxHeightUnder(candidate)) > elevation) {
                bounce();
            } else {
                rect = candidate;
            }
        }
    }
    const bool r = Bomb::update(dt);
    if (r) owner->removeActiveBomb();
    return r;
}

void ThrownBomb::bounce() {
    reverseDirection();
    flightTime = 0.0f;
    startX = rect.x;
    startY = rect.y;
}

void ThrownBomb::onCollision(Entity* other) {
    Bomb::onCollision(other);
    if (dynamic_cast<Character*>(other) != nullptr && !landed && !clientInterface->isConnected()) {
        bounceOffCharacter(other->getZ() + other->getHeight());
    }
}

void ThrownBomb::bounceOffCharacter(float top) {
    startZ = elevation = top + bounceClearance;
    bounce();
    // The vertical flight starts afresh: the bomb rises again in a full arc the way it came.
    riseTime = 0.0f;
    ThrownBombBounceMessage message{};
    message.networkId = getId();
    message.startX = startX;
    message.startY = startY;
    message.startZ = startZ;
    message.age = age;
    game->sendThrownBombBounce(message);
}

void ThrownBomb::confirmBounce(float hostAge, float hostStartX, float hostStartY,
                               float hostStartZ) {
    startZ = elevation = hostStartZ;
    reverseDirection();
    startX = hostStartX;
    startY = hostStartY;
    // Negative while this copy is younger than the host's bomb: the flight runs from there.
    flightTime = riseTime = age - hostAge;
}

void ThrownBomb::catchUp(float latency) {
    // Replays the fixed steps that the message's delay covers, so that this copy flies level with
    // the host's bomb and bounces the host announces meet it where they happened. The step that
    // burns the fuse down is left to the match's own update, which explodes the bomb and deletes
    // it; a delay beyond a second is no delay of a working connection and is not replayed further.
    const float replayed = std::min(latency, maxCatchUp);
    for (float r = replayed - stepSeconds; r >= 0.0f && age + stepSeconds < fuse;
         r -= stepSeconds) {
        update(stepSeconds);
    }
}
