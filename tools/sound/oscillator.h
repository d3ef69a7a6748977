#pragma once
// One sounding layer of one note: the waveform source with its pitch motion, frequency
// modulation and partials, before filter and envelope.
#include <cstdint>
#include <vector>

#include "tools/sound/definition.h"
#include "tools/sound/rng.h"

namespace tools::sound {

class Oscillator {
public:
    Oscillator(const Layer& layer, double noteFrequency, double sampleRate, uint64_t seed);

    // The next sample, `t` seconds into the event.
    double next(double t);

private:
    double frequencyAt(double t) const;
    double shape(double phase, double step) const;
    double noise() { return 2.0 * rng_.unit() - 1.0; }
    double crackle();

    const Layer& layer_;
    double noteFrequency_;
    double sampleRate_;
    Rng rng_;
    std::vector<double> phases_;
    double fmPhase_ = 0.0;
    double spark_ = 0.0;
    double sparkFade_;
};

}  // namespace tools::sound
