/*
 * Test hooks that reach a DirectSound object's SoundDevice, to stop SDL pulling the mix and to
 * render the mix by hand.
 */
#include "dsound_mix.h"

#include "dsound_object.h"

namespace {

SoundDevice* deviceOf(IDirectSound* directSound) {
    // dynamic_cast gives null for any IDirectSound that is not from this layer. A null device()
    // also makes the hooks return false.
    auto* object = dynamic_cast<DirectSound*>(directSound);
    return object != nullptr ? object->device() : nullptr;
}

}  // namespace

bool dsoundDetachOutput(IDirectSound* directSound) {
    SoundDevice* device = deviceOf(directSound);
    if (device == nullptr) return false;
    device->detach();
    return true;
}

bool dsoundRenderMix(IDirectSound* directSound, std::int16_t* out, std::size_t frames) {
    SoundDevice* device = deviceOf(directSound);
    if (device == nullptr) return false;
    device->mixer().render(out, frames);
    return true;
}
