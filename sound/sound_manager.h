// The program's layer over DirectSound: a table of loaded sounds under integer ids, and a sound
// thread that wakes once a second to advance fades, restore lost buffers and mark as stopped the
// sounds whose buffers have run out, telling the window with "WM_DSBPLAYEND".
#pragma once

#include <cstdint>
#include <map>

#include "platform/dsound/dsound.h"
#include "safe_locker.h"

class CSoundData;

// The registered message that the sound thread sends with a finished sound's id in wParam;
// registered before WinMain.
extern const UINT WM_DSBPLAYEND;

class CSoundManager {
public:
    CSoundManager();
    virtual ~CSoundManager();
    CSoundManager(const CSoundManager&) = delete;
    CSoundManager& operator=(const CSoundManager&) = delete;

    // Must come before init.
    void setWindow(HWND window);
    // DirectSound, the primary buffer, the timer and the sound thread.
    bool init();
    bool load(const char* path, int* id);
    bool play(int id);
    bool stop(int id);
    bool setPlayMode(int id, int mode);
    // False, with playing untouched, for an id that the table does not hold.
    bool isPlaying(int id, int* playing);
    void releaseAll();

    bool createDirectSound();
    void releaseDirectSound();
    bool createPrimaryBuffer();
    void releasePrimaryBuffer();
    bool armTimer();
    bool cancelTimer();
    bool closeTimer();
    HANDLE getTimer();
    bool startThread();
    void stopThread();
    bool addSound(CSoundData* sound, int* id);

    static bool isWaveFile(const char* path);

private:
    static DWORD threadProc(void* manager);
    void threadLoop();
    void tick();

    std::map<int, CSoundData*> sounds;
    int nextId;
    IDirectSound* directSound;
    IDirectSoundBuffer* primaryBuffer;
    HWND window;
    HANDLE thread;
    HANDLE stopEvent;
    CSafeLocker locker;
    HANDLE tickTimer;
    std::int64_t dueTime;
};
