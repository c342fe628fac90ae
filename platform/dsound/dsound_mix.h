// For tests and tools, not for the game: taking the mix of a DirectSound object into memory.
#pragma once

#include <cstddef>
#include <cstdint>

#include "dsound.h"

// Stops the object's SDL audio device from pulling the mix, so that the caller renders it alone.
// False when the object is not an initialised DirectSound object of this layer.
bool dsoundDetachOutput(IDirectSound* directSound);
// Renders the next frames of the mix (interleaved 16-bit stereo at the primary buffer's rate).
bool dsoundRenderMix(IDirectSound* directSound, std::int16_t* out, std::size_t frames);
