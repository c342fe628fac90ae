/*
 * Runs the sound layer. init builds four things in order: DirectSound, a primary buffer in a
 * 22,050 Hz 16-bit stereo format, a one-shot waitable timer and a sound thread. Each failing step
 * undoes the ones before it. Loaded sounds sit in a map under ids handed out in rising order. Both
 * the game-facing calls and the sound thread's tick take locker before touching that map. Each
 * tick steps fades, refills lost buffers and stops the sounds DirectSound reports as ended, then
 * sends their ids to the window and re-arms the timer.
 */
#include "sound_manager.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "framework/working_directory_hint.h"
#include "platform/dsound/msacm.h"
#include "sound_data.h"
#include "wave_file.h"

// RegisterWindowMessage gives the same value for the same name anywhere in the system, so the
// window gets this number by registering the same string.
const UINT WM_DSBPLAYEND = RegisterWindowMessageA("WM_DSBPLAYEND");

namespace {

// The game's own message names only the file: why it does not load goes to standard error.
bool refuse(const char* path, const std::string& reason) {
    std::fprintf(stderr, "CSoundManager::load: \"%s\": %s\n", path, reason.c_str());
    return false;
}

// The wave reader's reason; for a file that cannot be opened also the system's, and where a
// relative path is looked up (a program started from another folder finds no data).
std::string waveRefusal(const char* path, int code) {
    std::string reason = waveFileReason(code);
    // Only a failed open adds the system's text and the folder hint; every other code is about the
    // file's content.
    if (code != waveCannotOpen) return reason;
    reason += std::string(": ") + std::strerror(errno);
    return reason + workingDirectoryHint(path);
}

}  // namespace

// dueTime is in 100-nanosecond units, and SetWaitableTimer reads a negative value as relative, so
// -10,000,000 is one second after each arming. The timer is auto-reset (FALSE), so one wait uses
// up each firing.
CSoundManager::CSoundManager()
    : nextId(0),
      directSound(nullptr),
      primaryBuffer(nullptr),
      window(nullptr),
      thread(nullptr),
      stopEvent(nullptr),
      tickTimer(CreateWaitableTimerA(nullptr, FALSE, nullptr)),
      dueTime(-10000000) {}

// The sound thread ends before the timer it waits on and the sounds it tends go.
CSoundManager::~CSoundManager() {
    stopThread();
    closeTimer();
    releaseAll();
    releasePrimaryBuffer();
    releaseDirectSound();
}

void CSoundManager::setWindow(HWND newWindow) { window = newWindow; }

bool CSoundManager::init() {
    // Each step needs the one before it; on failure everything made so far is released in reverse
    // order, so a false init leaves no thread, buffer or DirectSound object behind.
    if (!createDirectSound()) return false;
    if (!createPrimaryBuffer()) {
        releaseDirectSound();
        return false;
    }
    if (!armTimer()) {
        releasePrimaryBuffer();
        releaseDirectSound();
        return false;
    }
    if (!startThread()) {
        closeTimer();
        releasePrimaryBuffer();
        releaseDirectSound();
        return false;
    }
    return true;
}

bool CSoundManager::createDirectSound() {
    // Balanced by the CoUninitialize in releaseDirectSound, or on the failure path just below.
    if (FAILED(CoInitialize(nullptr))) return false;
    void* object = nullptr;
    if (FAILED(CoCreateInstance(CLSID_DirectSound, nullptr, CLSCTX_INPROC_SERVER, IID_IDirectSound,
                                &object)) ||
        object == nullptr) {
        CoUninitialize();
        return false;
    }
    directSound = static_cast<IDirectSound*>(object);
    // GUID_NULL selects the default sound device.
    if (FAILED(directSound->Initialize(&GUID_NULL))) {
        releaseDirectSound();
        return false;
    }
    return true;
}

void CSoundManager::releaseDirectSound() {
    if (directSound == nullptr) return;
    directSound->Release();
    directSound = nullptr;
    CoUninitialize();
}

bool CSoundManager::createPrimaryBuffer() {
    // Needs the window from setWindow, because the cooperative level is set per window.
    if (directSound == nullptr || window == nullptr) return false;
    DWORD formatSize = 0;
    // The block is sized for the largest format the audio compression manager reports, and is
    // never smaller than a WAVEFORMATEX.
    if (acmMetrics(nullptr, ACM_METRIC_MAX_SIZE_FORMAT, &formatSize) != MMSYSERR_NOERROR ||
        formatSize < sizeof(WAVEFORMATEX)) {
        return false;
    }
    std::vector<BYTE> block(formatSize);
    auto* format = reinterpret_cast<WAVEFORMATEX*>(block.data());
    format->wFormatTag = WAVE_FORMAT_PCM;
    format->nChannels = 2;
    format->nSamplesPerSec = 22050;
    format->wBitsPerSample = 16;
    // nBlockAlign is 2 channels × 2 bytes = 4, and nAvgBytesPerSec is 22,050 × 4 = 88,200.
    format->nBlockAlign = 4;
    format->nAvgBytesPerSec = 88200;
    format->cbSize = 0;

    // The priority level is what allows SetFormat to change the primary buffer's format.
    if (FAILED(directSound->SetCooperativeLevel(window, DSSCL_PRIORITY))) return false;
    DSBUFFERDESC description{};
    description.dwSize = sizeof(DSBUFFERDESC);
    description.dwFlags = DSBCAPS_PRIMARYBUFFER;
    if (FAILED(directSound->CreateSoundBuffer(&description, &primaryBuffer, nullptr))) {
        primaryBuffer = nullptr;
        return false;
    }
    if (FAILED(primaryBuffer->SetFormat(format)) ||
        FAILED(primaryBuffer->Play(0, 0, DSBPLAY_LOOPING))) {
        releasePrimaryBuffer();
        return false;
    }
    return true;
}

void CSoundManager::releasePrimaryBuffer() {
    if (primaryBuffer == nullptr) return;
    primaryBuffer->Release();
    primaryBuffer = nullptr;
}

bool CSoundManager::armTimer() {
    // A zero due time is refused. The period of 0 makes the timer fire once, and tick re-arms it
    // after each pass, so a second is counted from the end of one pass.
    if (tickTimer == nullptr || dueTime == 0) return false;
    LARGE_INTEGER due;
    due.QuadPart = dueTime;
    return SetWaitableTimer(tickTimer, &due, 0, nullptr, nullptr, FALSE) != FALSE;
}

bool CSoundManager::cancelTimer() {
    if (tickTimer == nullptr || dueTime == 0) return false;
    return CancelWaitableTimer(tickTimer) != FALSE;
}

bool CSoundManager::closeTimer() {
    // A missing timer counts as closed; if CloseHandle fails, the handle is kept.
    if (tickTimer == nullptr) return true;
    cancelTimer();
    if (!CloseHandle(tickTimer)) return false;
    tickTimer = nullptr;
    return true;
}

HANDLE CSoundManager::getTimer() { return tickTimer; }

bool CSoundManager::startThread() {
    // Manual-reset, so once stopThread sets this event it stays signalled for the wait in
    // threadLoop.
    stopEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    thread = CreateThread(nullptr, 0, &CSoundManager::threadProc, this, 0, nullptr);
    if (thread == nullptr && stopEvent != nullptr) {
        CloseHandle(stopEvent);
        stopEvent = nullptr;
    }
    return thread != nullptr;
}

void CSoundManager::stopThread() {
    if (thread == nullptr) return;
    SetEvent(stopEvent);
    // Waits for the loop to return before either handle is closed.
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    CloseHandle(stopEvent);
    thread = nullptr;
    stopEvent = nullptr;
}

DWORD CSoundManager::threadProc(void* manager) {
    static_cast<CSoundManager*>(manager)->threadLoop();
    return 1;
}

void CSoundManager::threadLoop() {
    const HANDLE handles[2] = {tickTimer, stopEvent};
    // When the timer and the stop event are both signalled, the timer (the lower index) wins.
    while (WaitForMultipleObjects(2, handles, FALSE, INFINITE) == WAIT_OBJECT_0) tick();
}

void CSoundManager::tick() {
    // Cancelling first keeps the timer from firing during a long pass; the armTimer at the end
    // starts the next second.
    cancelTimer();
    std::vector<int> finished;
    locker.lock();
    // The walk runs under the lock, so load, play, stop and releaseAll on other threads cannot
    // change the map or free a sound during the pass.
    for (const auto& [id, sound] : sounds) {
        if (sound->getFadeMode() == CSoundData::fadeIn) {
            sound->fadeInStep();
        } else if (sound->getFadeMode() == CSoundData::fadeOut) {
            sound->fadeOutStep();
        }
        DWORD status = 0;
        // The status is read again after a restore, so the end test below sees the refilled
        // buffer.
        if (SUCCEEDED(sound->getStatus(&status)) && (status & DSBSTATUS_BUFFERLOST)) sound->restore();
        // A sound has ended when the program's record says playing but the buffer reports neither
        // playing nor lost. stop clears the record, so each end is reported once. Example: a
        // one-shot sound that runs out between ticks is reported on the next tick, up to a second
        // late.
        if (SUCCEEDED(sound->getStatus(&status)) && !(status & DSBSTATUS_BUFFERLOST) &&
            sound->isPlaying() && !(status & DSBSTATUS_PLAYING) && sound->stop() == S_OK) {
            finished.push_back(id);
        }
    }
    locker.unlock();
    // Sent after the lock is released, and without waiting for the window to handle it.
    for (int id : finished) SendNotifyMessageA(window, WM_DSBPLAYEND, static_cast<WPARAM>(id), 0);
    armTimer();
}

bool CSoundManager::isWaveFile(const char* path) {
    HMMIO file = nullptr;
    WAVEFORMATEX* format = nullptr;
    MMCKINFO riffChunk{};
    // The format block is given back whether or not the file was accepted.
    const bool accepted = openWaveFile(path, &file, &format, &riffChunk) == waveOk;
    closeWaveFile(&file, &format);
    return accepted;
}

bool CSoundManager::load(const char* path, int* id) {
    // Needs a finished init.
    if (directSound == nullptr || primaryBuffer == nullptr) return false;
    UINT size = 0;
    WAVEFORMATEX* format = nullptr;
    BYTE* data = nullptr;
    // The full read refuses such a file with the same code, and holds nothing after it.
    if (!isWaveFile(path))
        return refuse(path, waveRefusal(path, loadWaveFile(path, &size, &format, &data)));
    // The file is now read in full; isWaveFile only opened it and read its format.
    const int code = loadWaveFile(path, &size, &format, &data);
    if (code != waveOk) return refuse(path, waveRefusal(path, code));
    auto* sound = new CSoundData();
    // From here the sound holds both blocks, so deleting it gives them back.
    sound->setData(data, format, size);
    if (!sound->createBuffer(directSound)) {
        delete sound;
        return refuse(
            path, "DirectSound cannot make or fill a buffer for it (it takes 8- and 16-bit PCM)");
    }
    // addSound fails only for a null sound.
    if (!addSound(sound, id)) {
        delete sound;
        return false;
    }
    return true;
}

bool CSoundManager::addSound(CSoundData* sound, int* id) {
    if (sound == nullptr) return false;
    locker.lock();
    *id = nextId;
    sounds[nextId] = sound;
    nextId += 1;
    locker.unlock();
    return true;
}

bool CSoundManager::play(int id) {
    locker.lock();
    const auto found = sounds.find(id);
    // Both an unknown id and a play that does not return S_OK give false.
    const bool started = found != sounds.end() && found->second->play() == S_OK;
    locker.unlock();
    return started;
}

bool CSoundManager::stop(int id) {
    locker.lock();
    const auto found = sounds.find(id);
    const bool stopped = found != sounds.end() && found->second->stop() == S_OK;
    locker.unlock();
    return stopped;
}

bool CSoundManager::setPlayMode(int id, int mode) {
    locker.lock();
    const auto found = sounds.find(id);
    if (found != sounds.end()) found->second->setPlayMode(mode);
    locker.unlock();
    return found != sounds.end();
}

bool CSoundManager::isPlaying(int id, int* playing) {
    locker.lock();
    const auto found = sounds.find(id);
    if (found != sounds.end()) *playing = found->second->isPlaying() ? 1 : 0;
    locker.unlock();
    return found != sounds.end();
}

void CSoundManager::releaseAll() {
    locker.lock();
    // Each sound is stopped before its buffer and blocks are freed.
    for (const auto& [id, sound] : sounds) {
        sound->stop();
        delete sound;
    }
    sounds.clear();
    nextId = 0;
    locker.unlock();
}
