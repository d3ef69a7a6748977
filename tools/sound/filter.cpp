/*
 * Filters one sample at a time, carrying two state values from call to call, so each independent
 * signal needs its own filter. The coefficients start at zero, so setCutoff must run before
 * process; it leaves the state alone, which lets the cutoff move mid-signal.
 */
#include "tools/sound/filter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tools::sound {

void StateVariableFilter::setCutoff(double hz, double sampleRate) {
    // The upper bound stays below half the sample rate, where the tangent runs off to infinity.
    const double clamped = std::clamp(hz, 10.0, 0.45 * sampleRate);
    const double g = std::tan(std::numbers::pi * clamped / sampleRate);
    a1_ = 1.0 / (1.0 + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
}

double StateVariableFilter::process(double input) {
    const double v3 = input - ic2_;
    const double v1 = a1_ * ic1_ + a2_ * v3;
    const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    switch (type_) {
        case FilterType::Lowpass:
            return v2;
        case FilterType::Highpass:
            return input - k_ * v1 - v2;
        case FilterType::Bandpass:
            return k_ * v1;  // unity gain at the centre
    }
    return v2;
}

}  // namespace tools::sound
