// The game's fixed table of sound effects: 29 sounds from 13 files under "sfx/", one play
// operation per kind of game event, and a pool of five looping homing-bomb sounds handed out by
// loop handle (0 to 4, or -1 for none).
#pragma once

#include "platform/win32/win32.h"

class CSoundManager;

class SoundSystem {
public:
    // Starts DirectSound and the sound thread on the given window (the game window, which is told
    // of every sound that ends) and loads every sound; throws TezException when that fails,
    // leaving nothing behind.
    explicit SoundSystem(HWND window);
    ~SoundSystem();
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;

    bool playExplosion();
    bool playOw();
    bool playDeath();
    void playPowerSpawn();
    void playPowerPickup();
    void playBombarrhea();
    void playSlowdown();
    void playSlowbombs();
    void playFrailty();
    void playShrink();
    void playConstipation();
    // Plays the first of the sounds whose playing flag is clear; nothing when all are flagged.
    void playFirstIdle(const int* ids, int count);

    // Starts the first free looping sound; -1 when all five are in use.
    int startLoop();
    // Stops the handle's sound when it is one; the handle is -1 afterwards.
    void stopLoop(int* handle);
    static bool isValidLoopHandle(int handle);

private:
    void load(const char* path, int* id);
    void release();

    CSoundManager* manager;
    int explosionIds[4];
    int* loopIds;
    bool* loopInUse;
    int owIds[2];
    int owCounter;
    int deathId;
    int powerSpawnIds[3];
    int powerPickupIds[2];
    int bombarrheaIds[2];
    int slowdownIds[2];
    int slowbombsIds[2];
    int frailtyIds[2];
    int shrinkIds[2];
    int constipationIds[2];
};

extern SoundSystem* soundSystem;
