// A static secondary buffer: PCM bytes that the caller writes through Lock and Unlock, played once
// or looping by the device's mixer at its own volume and pan.
#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "dsound_com_object.h"
#include "dsound.h"
#include "dsound_device.h"

class SecondaryBuffer final : public ComObject<IDirectSoundBuffer> {
public:
    SecondaryBuffer(std::shared_ptr<SoundDevice> device, DWORD flags, const WAVEFORMATEX& format,
                    DWORD bytes);
    ~SecondaryBuffer() override;

    HRESULT GetStatus(DWORD* status) override;
    HRESULT GetVolume(LONG* volume) override;
    HRESULT SetVolume(LONG volume) override;
    HRESULT SetPan(LONG pan) override;
    HRESULT Lock(DWORD offset, DWORD bytes, LPVOID* part1, DWORD* bytes1, LPVOID* part2,
                 DWORD* bytes2, DWORD flags) override;
    HRESULT Unlock(LPVOID part1, DWORD bytes1, LPVOID part2, DWORD bytes2) override;
    HRESULT Play(DWORD reserved, DWORD priority, DWORD flags) override;
    HRESULT Stop() override;
    HRESULT SetCurrentPosition(DWORD position) override;
    HRESULT SetFormat(const WAVEFORMATEX* format) override;
    HRESULT Restore() override;

private:
    std::shared_ptr<SoundDevice> device_;
    Mixer& mixer_;
    const DWORD flags_;
    const WAVEFORMATEX format_;
    // The bytes that Lock hands out; the mixer plays the samples converted from them at Unlock.
    std::vector<BYTE> memory_;
    std::atomic<bool> locked_{false};
    // Guarded by the mixer's mutex.
    LONG volume_ = DSBVOLUME_MAX;
    LONG pan_ = DSBPAN_CENTER;
    MixVoice voice_;
};
