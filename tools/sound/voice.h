#pragma once
#include <cstdint>

#include "tools/sound/audio.h"
#include "tools/sound/definition.h"

namespace tools::sound {

struct Strike {
    const Layer& layer;
    const Note& note;
    double gate;
    double gain;
    double pan;
    uint64_t seed;
};

// Adds one layer of one note into `out`, starting at the note's time plus the layer's start;
// whatever would sound past the end of `out` is dropped.
void renderStrike(const Strike& strike, Audio& out);

}  // namespace tools::sound
