// A player's figure: walks over the tiles, throws bombs in an arc, fires homing bombs, takes
// power-ups, viruses and hits, dies in a spinning rise and an explosion, and shows the player's
// status panel.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "character_stats.h"
#include "direction.h"
#include "entity.h"
#include "framework/animation.h"
#include "framework/game_dx_listener.h"
#include "gait.h"
#include "platform/d3d8/d3dx8.h"
#include "rect.h"

class ConfigFile;
class Virus;

class Character : public Entity, public GameDXListener {
public:
    // Seconds of invincibility after a hit ("invincibleTime" of section "Character").
    static float invincibleTime;
    // The throw power of a figure that charges nothing, where its power goes back after a throw.
    // A throw under a player's keys goes off only when charged above it.
    static constexpr float idleThrowPower = 0.2f;
    // The fastest walk in tiles per second that a figure plays with ("speed"; a virus's
    // "slowSpeed" sets it too). A fixed step then walks at most a shrunk figure's side (0.2
    // tiles), so that the rectangle after each step meets the one before it: the step passes over
    // no tile, nor part of one, that the movement rules did not look at, and the tiles under the
    // figure come and go as under the host's finer check of a reported walk. A longer step could
    // carry the figure over a wall or a gap, and a huge one lands off the map every time.
    static constexpr float fastestSpeed = 12.5f;
    // The side of a figure's square while it is not shrunk.
    static constexpr float side = 0.5f;
    static void loadStaticConfig(ConfigFile& config);

    // Builds the figure centred in the spawn rectangle, standing on the highest tile under it.
    Character(const Rect& spawn, int direction, int wins);
    ~Character() override;

    // Reads the ten values of section "Character" of the configuration.
    void loadConfig();
    // Stores the index (the player id) and tints the body from the colour table.
    void setColour(int index);
    int getColour();
    void setWins(int wins);

    CharacterStats& getStats(CharacterStats& out);
    // Adds the change and holds the capped values to their caps: a field that the change would
    // take over its cap keeps its old value. True when the whole change was kept.
    bool applyStats(const CharacterStats& change);
    void kill();
    void consumeHomingBomb();
    // The figure owns the virus from then on. Only for a figure that holds none.
    void setVirus(Virus* virus);
    Virus* getVirus();
    bool isDead();
    // Neither dead nor down to no hit points (a figure dies in the update after its last hit or
    // its player's leaving): only such a figure walks, throws, fires, takes power-ups and hits.
    bool isAlive();
    // Whether a hit now would be taken without harm, in the seconds after the last one.
    bool isInvincible();

    // One walking step; refused at the map's edge and where the step would climb too high (more
    // than one level, or any while the figure carries the shrink virus).
    void move(int direction, float dt, bool addMoveTime);
    // The figure's size now and whether it may climb, with the virus it carries.
    Gait getGait();
    // Whether a figure standing at the height fromZ on the place (fromX, fromY) could walk to
    // (toX, toY) by the steps that move takes: straight along one of the map's axes and then
    // along the other, in either order, with no step refused, in the gaits of the stretches in
    // turn (each for at most its reach; a change to a larger size only where growing is
    // allowed). Answers the highest height that the figure could stand at there, or nothing.
    static std::optional<float> canWalk(std::span<const GaitStretch> stretches, float fromZ,
                                        float fromX, float fromY, float toX, float toY);
    void stand(float dt, bool addMoveTime);
    // Takes back a step of dt in the current direction, without any test.
    void rewindMove(float dt);
    void rewindTime(float dt);
    // Back to where the figure stood before its last step, or where it was last placed.
    void restorePosition();
    void setPosition(float x, float y);
    // Places the figure standing at the height, as a walk there left it: one that grew where it
    // overlaps higher ground stays below that ground, as after growing by itself. A placing is no
    // step: a collision takes the figure back to the place, not to where it stood before.
    void setPosition(float x, float y, float height);
    void setDirection(int direction);
    void stopAnimations();
    // Shrinks the figure, or grows it back when nothing is in the way (else it retries in every
    // update).
    void setShrunk(bool shrink);

    void chargeThrow(float dt);
    bool isCharging();
    bool canThrowBomb();
    void throwBomb();
    void addActiveBomb();
    void removeActiveBomb();
    float getThrowPower();
    void setThrowPower(float power);
    void setHomingTarget(Character* target);
    Character* getHomingTarget();
    void fireHomingBomb();
    void setTargeted(bool targeted);
    // Whether this machine's player has the figure as the target of its homing bombs.
    bool isTargeted();

    bool update(float dt) override;
    void onCollision(Entity* other) override;
    void takeHit();
    float getZ() override;
    void draw(const float point[2]) override;
    // The player's status panel with its top-left corner at the point.
    void drawHud(const float point[2]);

    void onLostDevice() override;
    void onResetDevice() override;

private:
    // What the map makes of a step from the height fromZ onto the rectangle, of a figure that
    // climbs or not.
    enum class StepOutcome { Taken, OffTheMap, TooHigh };
    static StepOutcome stepOnto(const Rect& tentative, float fromZ, bool climbs);
    // The figure's square where its last step started (or where it was last placed).
    Rect rectBeforeStep() const;
    // Where a walk may stand in each of its stretches, kept through its steps.
    class WalkFootings;
    // Takes the footings along a straight line from the one place to the other.
    static void walkStraight(WalkFootings& footings, float fromX, float fromY, float toX,
                             float toY);
    void setFrames(int direction);
    void setAnimationDurations();
    void setAlpha(int alpha);
    void addDeathParticles();
    void addHitParticles();
    void advanceDeath(float dt);
    void drawDigit(int digit, float x, float y);
    void drawHudImage(int image, float x, float y, const RECT* source);

    CharacterStats stats;
    std::int32_t activeBombs;
    float throwPower;
    Character* homingTarget;
    ID3DXSprite* hudSprite;
    float invincibility;
    Rect previousRect;
    bool dead;
    float deathSpin;
    float deathTimer;
    float deathRise;
    std::int32_t wins;
    Virus* virus;
    std::int32_t colourIndex;
    bool targeted;
    float colour[3];
    Animation face;
    Animation targetMarker;
    bool regrowBlocked;
    float moveTime;
};
