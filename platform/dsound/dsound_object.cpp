/*
 * Implements the DirectSound object on one shared SoundDevice. Initialize opens the device once,
 * SetCooperativeLevel records a level on it, and CreateSoundBuffer hands out primary or secondary
 * buffers that each share ownership of the device. Buffers are refused until both earlier calls
 * have succeeded.
 */
#include "dsound_object.h"

#include "dsound_primary_buffer.h"
#include "dsound_secondary_buffer.h"

const CLSID CLSID_DirectSound = {0x47D4D946, 0x62E8, 0x11CF, {0x93, 0xBC, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
const IID IID_IDirectSound = {0x279AFA83, 0x4981, 0x11CE, {0xA5, 0x21, 0x00, 0x20, 0xAF, 0x0B, 0xE5, 0x60}};

HRESULT DirectSound::Initialize(const GUID* device) {
    if (device_) return DSERR_ALREADYINITIALIZED;
    // Only the default device is accepted, given as a null pointer or GUID_NULL; any other id
    // fails as if there were no driver.
    if (device != nullptr && !(*device == GUID_NULL)) return DSERR_NODRIVER;
    auto opened = std::make_shared<SoundDevice>();
    if (!opened->open()) return DSERR_NODRIVER;
    // Stored only once open succeeded, so a failed Initialize leaves the object uninitialised and
    // can be retried.
    device_ = std::move(opened);
    return DS_OK;
}

HRESULT DirectSound::SetCooperativeLevel(HWND window, DWORD level) {
    if (!device_) return DSERR_UNINITIALIZED;
    if (window == nullptr || level < DSSCL_NORMAL || level > DSSCL_WRITEPRIMARY) {
        return DSERR_INVALIDPARAM;
    }
    device_->cooperativeLevel = level;
    return DS_OK;
}

HRESULT DirectSound::CreateSoundBuffer(const DSBUFFERDESC* description, IDirectSoundBuffer** buffer,
                                       IUnknown* outer) {
    if (description == nullptr || buffer == nullptr) return DSERR_INVALIDPARAM;
    *buffer = nullptr;
    if (outer != nullptr) return DSERR_NOAGGREGATION;
    if (!device_) return DSERR_UNINITIALIZED;
    if (device_->cooperativeLevel == 0) return DSERR_PRIOLEVELNEEDED;
    if (description->dwSize != sizeof(DSBUFFERDESC)) return DSERR_INVALIDPARAM;
    if (description->dwFlags & DSBCAPS_PRIMARYBUFFER) {
        // A primary buffer's size and format come from the device, so the description must give
        // neither.
        if (description->dwBufferBytes != 0 || description->lpwfxFormat != nullptr) {
            return DSERR_INVALIDPARAM;
        }
        *buffer = new PrimaryBuffer(device_);
        return DS_OK;
    }
    const WAVEFORMATEX* format = description->lpwfxFormat;
    if (format == nullptr) return DSERR_INVALIDPARAM;
    if (!isMixableFormat(*format)) return DSERR_BADFORMAT;
    if (description->dwBufferBytes < DSBSIZE_MIN || description->dwBufferBytes > DSBSIZE_MAX ||
        description->dwBufferBytes < format->nBlockAlign) {
        return DSERR_INVALIDPARAM;
    }
    *buffer = new SecondaryBuffer(device_, description->dwFlags, *format, description->dwBufferBytes);
    return DS_OK;
}
