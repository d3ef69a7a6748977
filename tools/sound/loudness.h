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

// Scales the clip to `loudnessDb`. Where its peaks would pass `peakDb` on the way, a peak limiter
// (instant attack, 60 ms release, 2 ms look-ahead) holds them at `peakDb`, so a clip the game
// plays quietly can still be made loud enough in its file.
void normalise(Audio& audio, double loudnessDb, double peakDb, bool loops);

}  // namespace tools::sound
