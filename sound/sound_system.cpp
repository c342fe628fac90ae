/*
 * Builds the game's fixed set of sounds on one CSoundManager and maps each game event to sound
 * ids. Several events load the same file more than once, and each load gets its own buffer, so a
 * copy can sound while another copy of that file still plays. The five looping homing sounds are
 * tracked through loopInUse slots, which startLoop and stopLoop hand out and take back by index.
 */
#include "sound_system.h"

#include <cstdlib>
#include <string>

#include "framework/tez_exception.h"
#include "sound_data.h"
#include "sound_manager.h"

SoundSystem* soundSystem = nullptr;

namespace {

constexpr int loopCount = 5;

}  // namespace

SoundSystem::SoundSystem(HWND window)
    : manager(nullptr), loopIds(nullptr), loopInUse(nullptr), owCounter(0) {
    try {
        manager = new CSoundManager();
        manager->setWindow(window);
        if (!manager->init()) throw TezException("SoundSystem: Error Setting Up DirectSound");

        load("sfx/expl00.wav", &explosionIds[0]);
        load("sfx/expl01.wav", &explosionIds[1]);
        load("sfx/expl00.wav", &explosionIds[2]);
        load("sfx/expl01.wav", &explosionIds[3]);

        loopIds = new int[loopCount];
        loopInUse = new bool[loopCount];
        for (int i = 0; i < loopCount; ++i) {
            load("sfx/homing.wav", &loopIds[i]);
            // Every loop copy is set to loop; setPlayMode fails only for an id the table does not
            // hold.
            if (!manager->setPlayMode(loopIds[i], CSoundData::playLooping)) {
                throw TezException("SoundSystem: Could not set looping mode.");
            }
            loopInUse[i] = false;
        }

        load("sfx/ow.wav", &owIds[0]);
        load("sfx/ow.wav", &owIds[1]);
        load("sfx/death.wav", &deathId);
        for (int& id : powerSpawnIds) load("sfx/powerspawn.wav", &id);
        for (int& id : powerPickupIds) load("sfx/powerpickup.wav", &id);
        // The six virus sounds, twice over.
        for (int copy = 0; copy < 2; ++copy) {
            load("sfx/bombarrhea.wav", &bombarrheaIds[copy]);
            load("sfx/slowdown.wav", &slowdownIds[copy]);
            load("sfx/slowbombs.wav", &slowbombsIds[copy]);
            load("sfx/frailty.wav", &frailtyIds[copy]);
            load("sfx/shrink.wav", &shrinkIds[copy]);
            load("sfx/constipation.wav", &constipationIds[copy]);
        }
    } catch (...) {
        // A constructor that throws runs no destructor, so everything made so far is given back
        // here before the exception goes on.
        release();
        throw;
    }
}

SoundSystem::~SoundSystem() { release(); }

// The manager's destructor stops the sound thread and frees every sound loaded so far.
void SoundSystem::release() {
    delete manager;
    manager = nullptr;
    delete[] loopIds;
    loopIds = nullptr;
    delete[] loopInUse;
    loopInUse = nullptr;
}

void SoundSystem::load(const char* path, int* id) {
    if (!manager->load(path, id)) throw TezException(std::string("SoundSystem: Could not load ") + path);
}

// Picks one of the four explosion ids at random, whether or not it is already playing; play
// restarts a playing sound from its beginning.
bool SoundSystem::playExplosion() { return manager->play(explosionIds[std::rand() % 4]); }

bool SoundSystem::playOw() {
    // owCounter alternates between the two copies: 0, 1, 0, 1.
    const bool started = manager->play(owIds[owCounter % 2]);
    owCounter += 1;
    return started;
}

bool SoundSystem::playDeath() { return manager->play(deathId); }

void SoundSystem::playFirstIdle(const int* ids, int count) {
    for (int i = 0; i < count; ++i) {
        int playing = 0;
        // The flag is the program's record, cleared only by the sound thread's tick. A sound that
        // has run out therefore reads as playing until the next tick. An unknown id is skipped.
        if (manager->isPlaying(ids[i], &playing) && !playing) {
            manager->play(ids[i]);
            return;
        }
    }
}

void SoundSystem::playPowerSpawn() { playFirstIdle(powerSpawnIds, 3); }
void SoundSystem::playPowerPickup() { playFirstIdle(powerPickupIds, 2); }
void SoundSystem::playBombarrhea() { playFirstIdle(bombarrheaIds, 2); }
void SoundSystem::playSlowdown() { playFirstIdle(slowdownIds, 2); }
void SoundSystem::playSlowbombs() { playFirstIdle(slowbombsIds, 2); }
void SoundSystem::playFrailty() { playFirstIdle(frailtyIds, 2); }
void SoundSystem::playShrink() { playFirstIdle(shrinkIds, 2); }
void SoundSystem::playConstipation() { playFirstIdle(constipationIds, 2); }

int SoundSystem::startLoop() {
    for (int i = 0; i < loopCount; ++i) {
        // The slot is marked taken even if play fails, and stays taken until stopLoop.
        if (!loopInUse[i]) {
            loopInUse[i] = true;
            manager->play(loopIds[i]);
            return i;
        }
    }
    return -1;
}

void SoundSystem::stopLoop(int* handle) {
    if (*handle >= 0 && *handle < loopCount) {
        manager->stop(loopIds[*handle]);
        loopInUse[*handle] = false;
    }
    *handle = -1;
}

// Both -1 from a full pool and the -1 left by stopLoop read as invalid.
bool SoundSystem::isValidLoopHandle(int handle) { return handle >= 0; }
