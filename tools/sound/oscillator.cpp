/*
 * Produces the raw waveform of one layer, a sample per call. next either draws noise or crackle
 * from the seeded generator, or finds the pitch at t, adds the modulation offset and sums the
 * partials through shape. Phases and the spark level carry over between calls, so samples have to
 * be asked for in order, once each, at the given sample rate. The layer is held by reference and
 * has to outlive the oscillator.
 */
#include "tools/sound/oscillator.h"

#include <cmath>
#include <numbers>

namespace tools::sound {
namespace {

constexpr double twoPi = 2.0 * std::numbers::pi;

// Band-limited step correction: softens the jumps of saw and square waves, which would
// otherwise alias into harsh whistles at high pitches.
double polyBlep(double phase, double step) {
    // Only one step on either side of the wrap is corrected. With step 0.01, phase 0.005 gives u =
    // 0.5 and a result of -0.25.
    if (phase < step) {
        const double u = phase / step;
        return u + u - u * u - 1.0;
    }
    if (phase > 1.0 - step) {
        const double u = (phase - 1.0) / step;
        return u * u + u + u + 1.0;
    }
    return 0.0;
}

double wrap(double phase) {
    return phase - std::floor(phase);
}

}  // namespace

Oscillator::Oscillator(const Layer& layer, double noteFrequency, double sampleRate, uint64_t seed)
    : layer_(layer),
      noteFrequency_(noteFrequency),
      sampleRate_(sampleRate),
      rng_(seed),
      phases_(layer.partials.size(), 0.0),
      sparkFade_(std::exp(-1.0 / (0.002 * sampleRate))) {}

double Oscillator::frequencyAt(double t) const {
    double hz = layer_.frequency ? layer_.frequency->at(t) : noteFrequency_ * layer_.ratio.at(t);
    // Vibrato depth is in semitones: a depth of 1 at the sine's peak multiplies the pitch by
    // 2^(1/12), about 1.059.
    if (layer_.vibrato.rate > 0.0)
        hz *= std::pow(2.0, layer_.vibrato.depth.at(t) * std::sin(twoPi * layer_.vibrato.rate * t) / 12.0);
    return hz;
}

double Oscillator::shape(double phase, double step) const {
    switch (layer_.wave) {
        case Wave::Sine:
            return std::sin(twoPi * phase);
        case Wave::Triangle:
            return 4.0 * std::abs(phase - 0.5) - 1.0;
        case Wave::Saw:
            return 2.0 * phase - 1.0 - polyBlep(phase, step);
        case Wave::Square:
        case Wave::Pulse: {
            const double width = layer_.wave == Wave::Square ? 0.5 : layer_.width;
            double value = phase < width ? 1.0 : -1.0;
            // The second correction is shifted so that its wrap lands on the falling edge at phase
            // = width.
            value += polyBlep(phase, step) - polyBlep(wrap(phase + 1.0 - width), step);
            return value - (2.0 * width - 1.0);  // no offset for narrow pulses
        }
        case Wave::Noise:
        case Wave::Crackle:
            break;
    }
    return 0.0;
}

double Oscillator::crackle() {
    // A chance of density / sampleRate per sample averages density sparks a second. A new spark
    // replaces the level of the old one.
    if (rng_.unit() < layer_.density / sampleRate_) spark_ = rng_.range(0.3, 1.0);
    const double value = noise() * spark_;
    spark_ *= sparkFade_;
    return value;
}

double Oscillator::next(double t) {
    if (layer_.wave == Wave::Noise) return noise();
    if (layer_.wave == Wave::Crackle) return crackle();
    const double hz = frequencyAt(t);
    double offset = 0.0;
    if (layer_.fmRatio > 0.0) {
        // Phases count whole cycles while fmIndex is in radians, hence the division by twoPi.
        offset = layer_.fmIndex.at(t) * std::sin(twoPi * fmPhase_) / twoPi;
        fmPhase_ = wrap(fmPhase_ + layer_.fmRatio * hz / sampleRate_);
    }
    double value = 0.0;
    for (size_t k = 0; k < phases_.size(); ++k) {
        const double step = layer_.partials[k].ratio * hz / sampleRate_;
        // A skipped partial keeps its phase and resumes from there once the pitch falls.
        if (step >= 0.5) continue;  // above the highest frequency the file can hold
        value += layer_.partials[k].gain * shape(wrap(phases_[k] + offset), step);
        phases_[k] = wrap(phases_[k] + step);
    }
    return value;
}

}  // namespace tools::sound
