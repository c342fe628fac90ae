#include "dsound_primary_buffer.h"

#include <utility>

PrimaryBuffer::PrimaryBuffer(std::shared_ptr<SoundDevice> device) : device_(std::move(device)) {}

HRESULT PrimaryBuffer::GetStatus(DWORD* status) {
    if (status == nullptr) return DSERR_INVALIDPARAM;
    *status = playing_ ? DSBSTATUS_PLAYING | DSBSTATUS_LOOPING : 0;
    return DS_OK;
}

// The primary buffer is made without DSBCAPS_CTRLVOLUME and DSBCAPS_CTRLPAN.
HRESULT PrimaryBuffer::GetVolume(LONG*) { return DSERR_CONTROLUNAVAIL; }
HRESULT PrimaryBuffer::SetVolume(LONG) { return DSERR_CONTROLUNAVAIL; }
HRESULT PrimaryBuffer::SetPan(LONG) { return DSERR_CONTROLUNAVAIL; }

// Only the write-primary level may write the primary buffer, and the game never asks for it.
HRESULT PrimaryBuffer::Lock(DWORD, DWORD, LPVOID*, DWORD*, LPVOID*, DWORD*, DWORD) {
    return DSERR_PRIOLEVELNEEDED;
}
HRESULT PrimaryBuffer::Unlock(LPVOID, DWORD, LPVOID, DWORD) { return DSERR_INVALIDCALL; }
HRESULT PrimaryBuffer::SetCurrentPosition(DWORD) { return DSERR_INVALIDCALL; }

// The device mixes whether or not the primary buffer plays; playing only shows in the status.
HRESULT PrimaryBuffer::Play(DWORD, DWORD, DWORD flags) {
    if (!(flags & DSBPLAY_LOOPING)) return DSERR_INVALIDPARAM;
    playing_ = true;
    return DS_OK;
}

HRESULT PrimaryBuffer::Stop() {
    playing_ = false;
    return DS_OK;
}

// The device keeps mixing 16-bit stereo; the format's rate becomes the device's rate.
HRESULT PrimaryBuffer::SetFormat(const WAVEFORMATEX* format) {
    if (format == nullptr) return DSERR_INVALIDPARAM;
    if (device_->cooperativeLevel < DSSCL_PRIORITY) return DSERR_PRIOLEVELNEEDED;
    if (!isMixableFormat(*format)) return DSERR_BADFORMAT;
    return device_->setRate(format->nSamplesPerSec) ? DS_OK : DSERR_GENERIC;
}

HRESULT PrimaryBuffer::Restore() { return DS_OK; }
