#include "dsound_device.h"

#include <cstdio>
#include <string>

#include "dsound_quiet_alsa.h"

namespace {

constexpr std::uint32_t defaultRate = 22050;
constexpr Uint16 deviceFrames = 512;

}  // namespace

SoundDevice::SoundDevice() : mixer_(defaultRate) {}

SoundDevice::~SoundDevice() {
    closeDevice();
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SoundDevice::open() {
    // A failure is said in one line below; the audio library's own account of it is not.
    const QuietAlsa quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        subsystem_ = true;
        if (openDevice(mixer_.outputRate())) return true;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_ = false;
    }
    // No audio output can be opened: the mix runs on SDL's silent driver, at the pace of a real
    // device, so that the game plays on without sound.
    const std::string reason = SDL_GetError();
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    const bool started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!started) return false;
    subsystem_ = true;
    if (!openDevice(mixer_.outputRate())) return false;
    static std::atomic<bool> told{false};
    if (!told.exchange(true)) {
        std::fprintf(stderr, "DirectSound: no audio output (%s); playing on a silent device\n",
                     reason.c_str());
    }
    return true;
}

bool SoundDevice::setRate(std::uint32_t rate) {
    const std::uint32_t previous = mixer_.outputRate();
    if (rate == previous && device_ != 0) return true;
    const QuietAlsa quiet;
    closeDevice();
    if (openDevice(rate)) return true;
    openDevice(previous);
    return false;
}

void SoundDevice::detach() {
    if (device_ != 0) SDL_PauseAudioDevice(device_, 1);
}

bool SoundDevice::openDevice(std::uint32_t rate) {
    SDL_AudioSpec want{};
    want.freq = static_cast<int>(rate);
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = deviceFrames;
    want.callback = &SoundDevice::fill;
    want.userdata = this;
    // No changes allowed: SDL converts our format to the hardware's where they differ.
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) return false;
    {
        std::lock_guard lock(mixer_.mutex());
        mixer_.setOutputRate(rate);
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SoundDevice::closeDevice() {
    // Closing waits for a running callback to end, so the mixer is not in use afterwards.
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    device_ = 0;
}

void SDLCALL SoundDevice::fill(void* device, Uint8* stream, int length) {
    auto* self = static_cast<SoundDevice*>(device);
    self->mixer_.render(reinterpret_cast<std::int16_t*>(stream),
                        static_cast<std::size_t>(length) / (2 * sizeof(std::int16_t)));
}
