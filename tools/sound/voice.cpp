/*
 * Renders one layer of one note and adds it to the clip, so strikes can overlap. Each frame passes
 * through oscillator, filters, saturation, tremolo, gain and envelope in that order, and is then
 * panned. Time t counts from the strike's own first frame. The oscillator and filters keep state,
 * so the frames run in order without gaps.
 */
#include "tools/sound/voice.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "tools/sound/envelope.h"
#include "tools/sound/filter.h"
#include "tools/sound/oscillator.h"

namespace tools::sound {
namespace {

constexpr double twoPi = 2.0 * std::numbers::pi;

// Identical filter stages in series, or a plain pass-through when the layer has no filter. It
// keeps a reference to the layer's optional, which has to stay alive.
class FilterChain {
public:
    FilterChain(const std::optional<Filter>& filter, double sampleRate) : filter_(filter), rate_(sampleRate) {
        if (!filter_) return;
        for (int i = 0; i < filter_->stages; ++i) stages_.emplace_back(filter_->type, filter_->q);
        tune(0.0);
    }

    double process(double value, double t) {
        if (!filter_) return value;
        // A constant cutoff was already set in the constructor; a moving one is retuned before
        // every sample.
        if (!filter_->cutoff.isConstant()) tune(t);
        for (StateVariableFilter& stage : stages_) value = stage.process(value);
        return value;
    }

private:
    void tune(double t) {
        const double hz = filter_->cutoff.at(t);
        for (StateVariableFilter& stage : stages_) stage.setCutoff(hz, rate_);
    }

    const std::optional<Filter>& filter_;
    double rate_;
    std::vector<StateVariableFilter> stages_;
};

double saturate(double value, double drive) {
    if (drive <= 0.0) return value;
    // The divisor keeps an input of 1 at 1 while quieter values rise: with drive 1, 0.5 becomes
    // about 0.79.
    return std::tanh(value * (1.0 + drive)) / std::tanh(1.0 + drive);
}

}  // namespace

void renderStrike(const Strike& strike, Audio& out) {
    const Layer& layer = strike.layer;
    const double rate = out.sampleRate;
    const auto first = static_cast<long long>(std::llround((strike.note.at + layer.start) * rate));
    const auto count = static_cast<long long>(std::ceil(envelopeEnd(layer.envelope, strike.gate) * rate));
    const long long last = std::min<long long>(first + count, static_cast<long long>(out.frames()));
    // A strike that starts before the clip, or has no frame inside it, adds nothing.
    if (first < 0 || first >= last) return;

    Oscillator source(layer, strike.note.frequency, rate, strike.seed);
    FilterChain filter(layer.filter, rate);
    const double pan = std::clamp(strike.pan + layer.pan, -1.0, 1.0);
    // The pan range -1 to 1 maps to a quarter circle, so the squared gains always sum to 2: the
    // centre gives 1 and 1, hard left about 1.41 and 0.
    const double angle = (pan + 1.0) * std::numbers::pi / 4.0;
    const double channelGain[2] = {out.channels == 2 ? std::cos(angle) * std::sqrt(2.0) : 1.0,
                                   out.channels == 2 ? std::sin(angle) * std::sqrt(2.0) : 1.0};
    const double gain = strike.gain * layer.gain * strike.note.gain;

    for (long long frame = first; frame < last; ++frame) {
        const double t = static_cast<double>(frame - first) / rate;
        double value = saturate(filter.process(source.next(t), t), layer.drive);
        // Tremolo only lowers the level: the factor is 1 at t = 0 and 1 - depth half a cycle
        // later.
        if (layer.tremolo.rate > 0.0)
            value *= 1.0 - layer.tremolo.depth.at(t) * (0.5 - 0.5 * std::cos(twoPi * layer.tremolo.rate * t));
        value *= gain * envelopeLevel(layer.envelope, t, strike.gate);
        for (int channel = 0; channel < out.channels; ++channel)
            out.at(static_cast<size_t>(frame), channel) += static_cast<float>(value * channelGain[channel]);
    }
}

}  // namespace tools::sound
