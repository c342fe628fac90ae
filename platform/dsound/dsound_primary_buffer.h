// The primary buffer: its format is the output format of the device; it cannot be written.
#pragma once

#include <atomic>
#include <memory>

#include "dsound_com_object.h"
#include "dsound.h"
#include "dsound_device.h"

// Reports its state and accepts a new output rate, but holds no sound of its own; writes and
// volume controls are refused.
class PrimaryBuffer final : public ComObject<IDirectSoundBuffer> {
public:
    explicit PrimaryBuffer(std::shared_ptr<SoundDevice> device);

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
    // Shared with the DirectSound object and every other buffer, keeping the device alive while
    // this buffer lives.
    std::shared_ptr<SoundDevice> device_;
    // Set only by Play and Stop and read only by GetStatus; atomic because these take no lock.
    std::atomic<bool> playing_{false};
};
