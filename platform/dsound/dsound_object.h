// The DirectSound object: initialisation on the default SDL audio device, the cooperative level and
// the creation of primary and secondary buffers.
#pragma once

#include <memory>

#include "dsound_com_object.h"
#include "dsound.h"
#include "dsound_device.h"

class DirectSound final : public ComObject<IDirectSound> {
public:
    HRESULT Initialize(const GUID* device) override;
    HRESULT SetCooperativeLevel(HWND window, DWORD level) override;
    HRESULT CreateSoundBuffer(const DSBUFFERDESC* description, IDirectSoundBuffer** buffer,
                              IUnknown* outer) override;

    // Null until Initialize succeeded.
    SoundDevice* device() { return device_.get(); }

private:
    std::shared_ptr<SoundDevice> device_;
};
