#include "homing_bomb.h"

#include <cmath>

#include "character.h"
#include "framework/globals.h"
#include "framework/texture_manager.h"
#include "map.h"
#include "match/game.h"
#include "sound/sound_system.h"

static_assert(HomingBomb::fastestSpeed * stepSeconds <= 1.0f,
              "a fixed step at the fastest speed walks at most a tile");

HomingBomb::HomingBomb(const Rect& rect, int direction, int blastSize, float detonationDelay,
                       float speed, Character* target)
    : Bomb(rect, direction, static_cast<float>(blastSize), detonationDelay),
      target(target),
      speed(speed),
      pathfinder(game->getMap()),
      walkDirection(direction) {
    height = 1.5f;
    networkMode = announcedByHost;
    animation.setOffset(20, 72);
    feet.setScale(0.5f);
    feet.setOffset(20, 40);
    feet.setFrames(textureManager->getBombFeetFrames(3));
    // One pass of the feet frames per tile walked.
    feet.setDuration(1.0f / speed);
    loopHandle = soundSystem->startLoop();
}

HomingBomb::~HomingBomb() {
    if (SoundSystem::isValidLoopHandle(loopHandle)) soundSystem->stopLoop(&loopHandle);
}

void HomingBomb::draw(const float point[2]) {
    feet.draw(point);
    Bomb::draw(point);
}

void HomingBomb::setRect(float x, float y, float w, float h) {
    // The position comes from the host's messages: one off the map (or no number) is refused,
    // as a bomb off the map has no tile to walk from or to explode on.
    const Rect placed{x, y, w, h};
    if (game->getMap()->isRectOutside(placed)) return;
    rect = placed;
}

bool HomingBomb::update(float dt) {
    const bool r = Bomb::update(dt);
    // It stands on the highest tile under it, whatever it walks over.
    elevation = static_cast<float>(game->getMap()->maxHeightUnder(rect));
    if (r) {
        soundSystem->stopLoop(&loopHandle);
        return true;
    }
    if (!started) {
        started = true;
        if (!steer()) return explodeHere();
    }
    advance(dt);
    feet.play();
    feet.update(dt);
    if (reachedWaypoint() && !steer()) return explodeHere();
    return false;
}

bool HomingBomb::explodeHere() {
    explode();
    soundSystem->stopLoop(&loopHandle);
    return true;
}

bool HomingBomb::steer() {
    Map* map = game->getMap();
    bool keepRoute = false;
    if (!firstPlan) {
        const Point now = target->getPosition()->getCenter();
        const Point planned = targetRect.getCenter();
        const float nowPosition[2] = {now.x, now.y};
        const float plannedPosition[2] = {planned.x, planned.y};
        keepRoute = map->tileAt(nowPosition) == map->tileAt(plannedPosition);
    }
    if (!keepRoute) {
        firstPlan = false;
        targetRect = *target->getPosition();
        const Point from = rect.getCenter();
        const Point to = targetRect.getCenter();
        const float start[2] = {from.x, from.y};
        const float goal[2] = {to.x, to.y};
        if (!pathfinder.findPath(start, goal)) return false;
    }
    // An empty route: the bomb has arrived.
    if (!pathfinder.hasPath()) return false;
    const std::pair<float, float> next = pathfinder.popNextWaypoint();
    waypoint = Point{next.first, next.second};

    const Point centre = rect.getCenter();
    const int ix = static_cast<int>(centre.x);
    const int iy = static_cast<int>(centre.y);
    const int jx = static_cast<int>(waypoint.x);
    const int jy = static_cast<int>(waypoint.y);
    int d = -1;
    if (ix < jx) {
        d = 2;
    } else if (ix > jx) {
        d = 0;
    } else if (iy < jy) {
        d = 3;
    } else if (iy > jy) {
        d = 1;
    }
    // A waypoint on the bomb's own tile changes nothing.
    if (d != -1) {
        walkDirection = d;
        animation.setFrames(textureManager->getBombFrames(d));
        feet.setFrames(textureManager->getBombFeetFrames(d));
    }
    return true;
}

void HomingBomb::advance(float dt) {
    const float step = dt * speed;
    switch (walkDirection) {
        case 0:
            rect.x -= step;
            break;
        case 1:
            rect.y -= step;
            break;
        case 2:
            rect.x += step;
            break;
        case 3:
            rect.y += step;
            break;
        default:
            break;
    }
    alignToTrack();
}

void HomingBomb::alignToTrack() {
    // Centred on the track of the tile that holds the bomb's corner.
    if (walkDirection == 0 || walkDirection == 2) {
        rect.y = std::floor(rect.y) + 0.5f - rect.h / 2.0f;
    } else if (walkDirection == 1 || walkDirection == 3) {
        rect.x = std::floor(rect.x) + 0.5f - rect.w / 2.0f;
    }
}

bool HomingBomb::reachedWaypoint() {
    // The centre must have passed the waypoint; standing exactly on it is not enough.
    const Point centre = rect.getCenter();
    switch (walkDirection) {
        case 0:
            return centre.x < waypoint.x;
        case 1:
            return centre.y < waypoint.y;
        case 2:
            return centre.x > waypoint.x;
        case 3:
            return centre.y > waypoint.y;
        default:
            return false;
    }
}
