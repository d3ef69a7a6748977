#pragma once
#include "tools/sound/audio.h"

namespace tools::sound {

struct Level {
    double peakDb = -200.0;
    // RMS over the 50 ms blocks within 20 dB of the loudest one: how loud the clip sounds while
    // it sounds, whatever silence follows it.
    double loudnessDb = -200.0;
};

Level measure(const Audio& audio);

// Scales the clip to `loudnessDb`, or lower where its peak would pass `peakDb`.
void normalise(Audio& audio, double loudnessDb, double peakDb);

}  // namespace tools::sound
