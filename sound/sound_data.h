// One loaded sound: its wave data and format, a static DirectSound buffer holding a copy of the
// data, its play and fade modes, and the program's own record that it was started and not yet
// seen to end.
#pragma once

#include "platform/dsound/dsound.h"

class CSoundData {
public:
    enum PlayMode { noBuffer = 0, playOnce = 1, playLooping = 2 };
    enum FadeMode { noFade = 0, fadeIn = 1, fadeOut = 2 };

    CSoundData();
    virtual ~CSoundData();
    CSoundData(const CSoundData&) = delete;
    CSoundData& operator=(const CSoundData&) = delete;

    // Takes ownership of the two blocks (committed virtual memory), giving back any held before.
    bool setData(BYTE* data, WAVEFORMATEX* format, UINT size);
    bool createBuffer(IDirectSound* directSound);
    bool isReady();
    HRESULT getStatus(DWORD* status);
    // Starts the sound, from its beginning when it already plays.
    HRESULT play();
    HRESULT stop();
    void setPlayMode(int mode);
    // Refills a buffer whose memory was lost and lets it go on when it was playing.
    bool restore();
    bool fadeInStep();
    bool fadeOutStep();
    bool isPlaying();
    int getFadeMode();

private:
    bool fill();
    bool fadeStepBy(int change);
    void freeBlocks();

    BYTE* data;
    WAVEFORMATEX* format;
    std::uint32_t dataSize;
    std::int32_t playMode;
    std::int32_t fadeMode;
    IDirectSoundBuffer* buffer;
    std::int32_t playing;
    std::int32_t minVolume;
    std::int32_t maxVolume;
    std::int32_t fadeStep;
};
