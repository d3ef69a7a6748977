#pragma once
#include "tools/sound/definition.h"

namespace tools::sound {

// Level in [0, 1] at `t` seconds into an event whose gate lasts `gate` seconds.
double envelopeLevel(const Envelope& envelope, double t, double gate);
// When the event falls silent for good.
double envelopeEnd(const Envelope& envelope, double gate);

}  // namespace tools::sound
