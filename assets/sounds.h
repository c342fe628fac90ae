// The game's thirteen sound effects, synthesized.
#pragma once

#include <string>
#include <vector>

#include "synth.h"

namespace assets {

struct SoundFile {
    std::string path;  // relative to the data folder, e.g. "sfx/expl00.wav"
    Samples samples;
};

std::vector<SoundFile> makeSounds();

}  // namespace assets
