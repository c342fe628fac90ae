// A timed handicap that a figure carries: one of six kinds, each of which changes some of the
// carrier's values when it starts and takes the change back when it runs out; bombarrhea instead
// makes the figure throw bombs by itself. A virus passes on to a figure that touches its carrier,
// with the time it has left. The carrier owns its virus, steps it and deletes it when it has run
// out; while it lives, the carrier's face pulses green.
#pragma once

#include <cstdint>

#include "character_stats.h"

class Character;
class ConfigFile;

// Travels in the messages as one byte; a kind outside 0 to 5 changes nothing and only counts down.
enum VirusKind : std::int8_t {
    Slowdown = 0,      // the carrier walks at slowSpeed
    Constipation = 1,  // no bombs to throw, no homing bombs, and no bomb power-ups
    Bombarrhea = 2,    // the carrier's own throws are refused; it throws by itself
    Frailty = 3,       // the throw power is limited to weakPower
    Slowbombs = 4,     // the carrier's bombs burn a fuse of delayTime
    Shrink = 5,        // small, slow and weak, and unable to climb
};

class Virus {
public:
    // The class-wide settings of section "Virus", read once at start-up.
    static float lifeTime;
    static float slowSpeed;
    static float delayTime;
    static float weakPower;
    static void loadStaticConfig(ConfigFile& config);

    // Whether the virus is there and of the kind.
    static bool isOfKind(Virus* virus, VirusKind kind);

    // Both start the infection at once: the change to the carrier's values, the kind's sound and,
    // for shrink, the shrinking. The caller attaches the virus with Character::setVirus, and only
    // to a figure that carries none.
    Virus(VirusKind kind, Character* carrier);
    Virus(VirusKind kind, Character* carrier, float life);
    // The change is not undone: a virus deleted before its end goes with its carrier.
    virtual ~Virus();
    Virus(const Virus&) = delete;
    Virus& operator=(const Virus&) = delete;

    // One step: the life runs down, the face's green pulses and, under bombarrhea on the machine
    // that decides, the carrier throws. True when the virus has run out and has undone its change.
    bool update(float dt);
    VirusKind getKind();
    // The green value of the carrier's face tint, 180 to 255.
    int getColour();
    // A new virus of the same kind for the other figure, lasting the life that this one has left.
    Virus* spreadTo(Character* other);
    // Takes the change back (its full negation) and, for shrink, grows the carrier back. The end of
    // the life does it; so does a machine that must replace the virus before its end.
    void finish();

private:
    void pulseStep(float dt);
    void forcedThrowStep(float dt);

    float life;
    // Applied at the start; its full negation is applied at the end.
    CharacterStats change;
    Character* carrier;
    VirusKind kind;
    float pulse;
    bool pulseRising;
    // Bombarrhea: the next forced throw is due once life has fallen to this.
    float nextThrowAt;
};
