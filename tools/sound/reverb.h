#pragma once
// A small room: parallel damped comb filters into series all-pass filters (the Schroeder
// design), with slightly different delays per channel so that stereo clips sound wide.
#include "tools/sound/audio.h"
#include "tools/sound/definition.h"

namespace tools::sound {

void applyReverb(const Reverb& reverb, Audio& audio);

}  // namespace tools::sound
