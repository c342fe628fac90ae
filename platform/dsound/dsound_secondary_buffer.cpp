/*
 * Keeps two copies of a buffer's sound: the PCM bytes that Lock hands to the caller, and the
 * 16-bit samples in the voice that the device's mixer plays. Unlock converts the bytes and swaps
 * the result into the voice under the mixer's mutex, so rendering never sees a half-written
 * buffer. The voice joins the mixer in the constructor and leaves it in the destructor. Every
 * change to its state takes that same mutex.
 */
#include "dsound_secondary_buffer.h"

#include <algorithm>
#include <utility>

SecondaryBuffer::SecondaryBuffer(std::shared_ptr<SoundDevice> device, DWORD flags,
                                 const WAVEFORMATEX& format, DWORD bytes)
    : device_(std::move(device)),
      mixer_(device_->mixer()),
      flags_(flags),
      format_(format),
      // Silence: 8-bit samples are unsigned around 128.
      memory_(bytes, format.wBitsPerSample == 8 ? 128 : 0) {
    voice_.channels = format.nChannels;
    // Trailing bytes short of a block are not played: 1001 bytes of 16-bit stereo, block align 4,
    // make 250 frames.
    voice_.frames = bytes / format.nBlockAlign;
    voice_.rate = format.nSamplesPerSec;
    voice_.samples.assign(static_cast<std::size_t>(voice_.frames) * voice_.channels, 0);
    // Added only after the voice is filled in, under the lock that rendering takes.
    std::lock_guard lock(mixer_.mutex());
    mixer_.add(&voice_);
}

SecondaryBuffer::~SecondaryBuffer() {
    std::lock_guard lock(mixer_.mutex());
    mixer_.remove(&voice_);
}

HRESULT SecondaryBuffer::GetStatus(DWORD* status) {
    if (status == nullptr) return DSERR_INVALIDPARAM;
    std::lock_guard lock(mixer_.mutex());
    *status = voice_.playing ? DSBSTATUS_PLAYING | (voice_.looping ? DSBSTATUS_LOOPING : 0) : 0;
    return DS_OK;
}

HRESULT SecondaryBuffer::GetVolume(LONG* volume) {
    if (volume == nullptr) return DSERR_INVALIDPARAM;
    if (!(flags_ & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
    std::lock_guard lock(mixer_.mutex());
    *volume = volume_;
    return DS_OK;
}

HRESULT SecondaryBuffer::SetVolume(LONG volume) {
    if (!(flags_ & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
    if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
    std::lock_guard lock(mixer_.mutex());
    volume_ = volume;
    setVoiceGains(voice_, volume_, pan_);
    return DS_OK;
}

HRESULT SecondaryBuffer::SetPan(LONG pan) {
    if (!(flags_ & DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
    if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT) return DSERR_INVALIDPARAM;
    std::lock_guard lock(mixer_.mutex());
    pan_ = pan;
    setVoiceGains(voice_, volume_, pan_);
    return DS_OK;
}

HRESULT SecondaryBuffer::Lock(DWORD offset, DWORD bytes, LPVOID* part1, DWORD* bytes1,
                              LPVOID* part2, DWORD* bytes2, DWORD flags) {
    const DWORD size = static_cast<DWORD>(memory_.size());
    if (flags & DSBLOCK_ENTIREBUFFER) {
        offset = 0;
        bytes = size;
    }
    if (part1 == nullptr || bytes1 == nullptr || offset >= size || bytes == 0 || bytes > size) {
        return DSERR_INVALIDPARAM;
    }
    // Splits a range that runs past the end: size 1000, offset 900, bytes 300 give 100 bytes at
    // 900 and 200 wrapped from the start.
    const DWORD first = std::min(bytes, size - offset);
    const DWORD wrapped = bytes - first;
    if (wrapped > 0 && (part2 == nullptr || bytes2 == nullptr)) return DSERR_INVALIDPARAM;
    // One lock at a time; it is claimed after all argument checks, so a rejected call leaves the
    // buffer unlocked.
    if (locked_.exchange(true)) return DSERR_INVALIDCALL;
    *part1 = memory_.data() + offset;
    *bytes1 = first;
    if (part2 != nullptr) *part2 = wrapped > 0 ? memory_.data() : nullptr;
    if (bytes2 != nullptr) *bytes2 = wrapped;
    return DS_OK;
}

HRESULT SecondaryBuffer::Unlock(LPVOID, DWORD, LPVOID, DWORD) {
    if (!locked_) return DSERR_INVALIDCALL;
    // Converts every byte, not just the locked range, and does it outside the mutex because it
    // allocates; the lock covers only the swap.
    std::vector<std::int16_t> samples = pcmToSamples(format_, memory_.data(), memory_.size());
    {
        std::lock_guard lock(mixer_.mutex());
        voice_.samples.swap(samples);
    }
    locked_ = false;
    return DS_OK;
}

HRESULT SecondaryBuffer::Play(DWORD, DWORD, DWORD flags) {
    std::lock_guard lock(mixer_.mutex());
    voice_.playing = true;
    // Leaves the position unchanged; looping is taken anew from each call.
    voice_.looping = (flags & DSBPLAY_LOOPING) != 0;
    return DS_OK;
}

HRESULT SecondaryBuffer::Stop() {
    std::lock_guard lock(mixer_.mutex());
    voice_.playing = false;
    return DS_OK;
}

HRESULT SecondaryBuffer::SetCurrentPosition(DWORD position) {
    if (position >= memory_.size()) return DSERR_INVALIDPARAM;
    std::lock_guard lock(mixer_.mutex());
    // From byte to whole frame in 32.32 fixed point: byte 1002 with block align 4 is frame 250,
    // stored as 250 << 32.
    voice_.position = static_cast<std::uint64_t>(position / format_.nBlockAlign) << 32;
    return DS_OK;
}

HRESULT SecondaryBuffer::SetFormat(const WAVEFORMATEX*) { return DSERR_INVALIDCALL; }

// The layer's buffers live in ordinary memory and are never lost.
HRESULT SecondaryBuffer::Restore() { return DS_OK; }
