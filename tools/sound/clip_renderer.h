#pragma once
#include "tools/sound/audio.h"
#include "tools/sound/definition.h"

namespace tools::sound {

// Renders a clip before levelling: every track's notes on its layers, echoes, and for a looping
// clip the wrap of everything sounding past the end onto the start, so that the last sample
// flows into the first.
Audio renderClip(const ClipDefinition& clip, int sampleRate);

// The finished clip: rendered and brought to the set's loudness under its peak ceiling.
Audio makeClip(const ClipDefinition& clip, const ClipSet& set);

}  // namespace tools::sound
