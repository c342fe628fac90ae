// A bomb with feet: it walks along the path finder's route of tile centres towards a target figure,
// planning again at a tile centre when the target has moved to another tile, and explodes when it
// arrives, when no route is left or when its fuse is down. A looping walking sound goes with it.
#pragma once

#include "bomb.h"
#include "framework/animation.h"
#include "path_finder.h"

class Character;

class HomingBomb : public Bomb {
public:
    // The fastest walk in tiles per second that a homing bomb plays with ("homingSpeed"; what a
    // joining machine takes of an announced one): a tile per fixed step, so that no step carries
    // it past the waypoints of its route, tile by tile, that it steers by.
    static constexpr float fastestSpeed = 62.5f;

    HomingBomb(const Rect& rect, int direction, int blastSize, float detonationDelay, float speed,
               Character* target);
    ~HomingBomb() override;

    // The feet, and the body over them.
    void draw(const float point[2]) override;
    bool update(float dt) override;
    // Puts the bomb where the host says it is; a rectangle off the map is refused.
    virtual void setRect(float x, float y, float w, float h);

private:
    // Takes the next waypoint, planning a route first when needed; false when the bomb has
    // nowhere left to go.
    bool steer();
    void advance(float dt);
    void alignToTrack();
    bool reachedWaypoint();
    // Explodes here and silences the walking sound.
    bool explodeHere();

    Character* target;
    Rect targetRect{-1.0f, -1.0f, 0.0f, 0.0f};
    float speed;
    Pathfinder pathfinder;
    Point waypoint{0.0f, 0.0f};
    int walkDirection;
    Animation feet;
    bool started = false;
    bool firstPlan = true;
    int loopHandle;
};
