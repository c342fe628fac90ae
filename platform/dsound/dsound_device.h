// The output side of one DirectSound object: the mixer and the SDL audio device that pulls the
// mix (16-bit stereo at the primary buffer's rate) from it.
#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>

#include "dsound_mixer.h"

class SoundDevice {
public:
    SoundDevice();
    ~SoundDevice();
    SoundDevice(const SoundDevice&) = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;

    // Starts SDL's audio subsystem and opens the default device, running. Where no audio output
    // can be opened, a silent device takes its place (said once on standard error); false only
    // when not even that can be had.
    bool open();
    // Reopens the device at another rate (nothing changes when it fails).
    bool setRate(std::uint32_t rate);
    // The device stops pulling the mix (so that a caller may render it itself).
    void detach();

    Mixer& mixer() { return mixer_; }

    std::atomic<DWORD> cooperativeLevel{0};

private:
    bool openDevice(std::uint32_t rate);
    void closeDevice();
    static void SDLCALL fill(void* device, Uint8* stream, int length);

    Mixer mixer_;
    SDL_AudioDeviceID device_ = 0;
    bool subsystem_ = false;
};
