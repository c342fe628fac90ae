/*
 * Keeps one sound's sample data and format, in blocks that VirtualFree releases and this object
 * owns, and a DirectSound static buffer made from them. setData hands over new blocks, and
 * createBuffer copies them into the buffer at a start volume set by the fade mode. Play, stop,
 * setPlayMode and the fade steps then act on that buffer, with playing recording whether it was
 * last started. restore refills a lost buffer and resumes a sound that was playing.
 */
#include "sound_data.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr DWORD bufferFlags = DSBCAPS_STATIC | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN |
                              DSBCAPS_CTRLVOLUME | DSBCAPS_STICKYFOCUS | DSBCAPS_GLOBALFOCUS |
                              DSBCAPS_GETCURRENTPOSITION2;

}  // namespace

// Volumes are DirectSound's hundredths of a decibel: a fade from -4000 to 0 in steps of 200 takes
// 20 steps.
CSoundData::CSoundData()
    : data(nullptr),
      format(nullptr),
      dataSize(0),
      playMode(noBuffer),
      fadeMode(noFade),
      buffer(nullptr),
      playing(0),
      minVolume(-4000),
      maxVolume(0),
      fadeStep(200) {}

CSoundData::~CSoundData() {
    freeBlocks();
    if (buffer != nullptr) buffer->Release();
}

// Committed virtual memory goes back whole (MEM_RELEASE takes the size 0).
void CSoundData::freeBlocks() {
    if (format != nullptr) VirtualFree(format, 0, MEM_RELEASE);
    format = nullptr;
    if (data != nullptr) VirtualFree(data, 0, MEM_RELEASE);
    data = nullptr;
}

// Takes ownership of both blocks, which must come from VirtualAlloc, after releasing any previous
// ones; always answers true.
bool CSoundData::setData(BYTE* newData, WAVEFORMATEX* newFormat, UINT size) {
    freeBlocks();
    data = newData;
    format = newFormat;
    dataSize = size;
    return true;
}

// Copies the sample data into the buffer; a buffer that stays locked on failure is unlocked.
bool CSoundData::fill() {
    LPVOID part1 = nullptr;
    LPVOID part2 = nullptr;
    DWORD bytes1 = 0;
    DWORD bytes2 = 0;
    if (FAILED(buffer->Lock(0, dataSize, &part1, &bytes1, &part2, &bytes2, 0))) return false;
    // The buffer holds exactly dataSize bytes and the lock starts at 0, so the first part covers
    // it all; anything less counts as failure.
    const bool whole = bytes1 == dataSize;
    if (whole) std::memcpy(part1, data, dataSize);
    return SUCCEEDED(buffer->Unlock(part1, bytes1, nullptr, 0)) && whole;
}

bool CSoundData::createBuffer(IDirectSound* directSound) {
    if (format == nullptr || data == nullptr || buffer != nullptr) return false;
    DSBUFFERDESC description{};
    description.dwSize = sizeof(DSBUFFERDESC);
    description.dwFlags = bufferFlags;
    description.dwBufferBytes = dataSize;
    description.lpwfxFormat = format;
    if (FAILED(directSound->CreateSoundBuffer(&description, &buffer, nullptr))) {
        buffer = nullptr;
        return false;
    }
    // A sound set to fade in starts at the lowest volume so that its fade steps raise it to
    // maxVolume.
    const bool ready = fill() &&
                       SUCCEEDED(buffer->SetVolume(fadeMode == fadeIn ? minVolume : maxVolume)) &&
                       SUCCEEDED(buffer->SetPan(DSBPAN_CENTER));
    if (!ready) {
        buffer->Release();
        buffer = nullptr;
        return false;
    }
    playMode = playOnce;
    return true;
}

bool CSoundData::isReady() { return data != nullptr && format != nullptr && buffer != nullptr; }

HRESULT CSoundData::getStatus(DWORD* status) {
    if (!isReady()) return E_FAIL;
    return buffer->GetStatus(status);
}

HRESULT CSoundData::play() {
    if (!isReady()) return E_FAIL;
    const bool looping = playMode == playLooping;
    DWORD status = 0;
    // A sound already playing is rewound, so play restarts it from the beginning.
    if (SUCCEEDED(buffer->GetStatus(&status)) && (status & DSBSTATUS_PLAYING)) {
        const HRESULT rewound = buffer->SetCurrentPosition(0);
        if (FAILED(rewound)) return rewound;
    }
    const HRESULT result = buffer->Play(0, 0, looping ? DSBPLAY_LOOPING : 0);
    if (SUCCEEDED(result)) playing = 1;
    return result;
}

HRESULT CSoundData::stop() {
    if (!isReady()) return E_FAIL;
    if (!playing) return S_OK;
    const HRESULT result = buffer->Stop();
    if (SUCCEEDED(result)) playing = 0;
    return result;
}

void CSoundData::setPlayMode(int mode) {
    playMode = mode;
    // A sound that plays goes on from where it is under the new mode.
    if (buffer != nullptr && playing) buffer->Play(0, 0, mode == playLooping ? DSBPLAY_LOOPING : 0);
}

bool CSoundData::restore() {
    if (!isReady()) return false;
    // Restore gets back a lost buffer's memory, which must be refilled before it plays again.
    if (FAILED(buffer->Restore()) || !fill()) return false;
    if (playing) buffer->Play(0, 0, playMode == playLooping ? DSBPLAY_LOOPING : 0);
    return true;
}

bool CSoundData::fadeStepBy(int change) {
    if (!isReady()) return false;
    if (!playing) return true;
    LONG volume = 0;
    if (FAILED(buffer->GetVolume(&volume))) return false;
    // Clamped at the end the fade moves toward: at -100, a step of +200 gives 0, not 100.
    buffer->SetVolume(change > 0 ? std::min<LONG>(volume + change, maxVolume)
                                 : std::max<LONG>(volume + change, minVolume));
    return true;
}

bool CSoundData::fadeInStep() { return fadeStepBy(fadeStep); }

bool CSoundData::fadeOutStep() { return fadeStepBy(-fadeStep); }

bool CSoundData::isPlaying() { return playing != 0; }

int CSoundData::getFadeMode() { return fadeMode; }
