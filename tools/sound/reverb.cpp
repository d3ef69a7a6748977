/*
 * Adds a decaying echo tail to a clip in place, one channel after another, each with fresh
 * filters. Every dry sample feeds the combs in parallel, their sum runs through the all-passes in
 * series, and the scaled result is added to the dry sample. The clip keeps its length, so a tail
 * that runs past the last frame is cut.
 */
#include "tools/sound/reverb.h"

#include <cmath>
#include <vector>

namespace tools::sound {
namespace {

// Delays in samples at 44.1 kHz, mutually prime so that the echoes do not pile up.
constexpr int combDelays[] = {1116, 1188, 1277, 1356};
constexpr int allPassDelays[] = {556, 441};
constexpr int stereoSpread = 23;

// A ring buffer as long as the delay: the slot at index_ holds what was stored one full round ago,
// so it has to be read before it is overwritten.
class Comb {
public:
    Comb(int delay, double feedback, double damping)
        : buffer_(delay, 0.0), feedback_(feedback), damping_(damping) {}

    double process(double input) {
        const double output = buffer_[index_];
        // A one-pole low-pass inside the loop: the higher the damping, the faster the treble of
        // the echoes dies away.
        held_ = output * (1.0 - damping_) + held_ * damping_;
        buffer_[index_] = input + held_ * feedback_;
        index_ = (index_ + 1) % buffer_.size();
        return output;
    }

private:
    std::vector<double> buffer_;
    double feedback_;
    double damping_;
    double held_ = 0.0;
    size_t index_ = 0;
};

class AllPass {
public:
    explicit AllPass(int delay) : buffer_(delay, 0.0) {}

    double process(double input) {
        const double delayed = buffer_[index_];
        buffer_[index_] = input + delayed * 0.5;
        index_ = (index_ + 1) % buffer_.size();
        // A single 1 comes out as -1 at once, then as 1, 0.5, 0.25 after one, two and three
        // delays.
        return delayed - input;
    }

private:
    std::vector<double> buffer_;
    size_t index_ = 0;
};

int scaled(int delay, int sampleRate) {
    // At least one slot, because process takes the index modulo the buffer size.
    return std::max(1, static_cast<int>(std::lround(delay * sampleRate / 44100.0)));
}

}  // namespace

void applyReverb(const Reverb& reverb, Audio& audio) {
    for (int channel = 0; channel < audio.channels; ++channel) {
        const int spread = channel * stereoSpread;
        std::vector<Comb> combs;
        for (const int delay : combDelays) {
            // At 44.1 kHz and seconds = 1, 1116 samples give a feedback of about 0.84. Longer
            // delays get less, so all combs fade together.
            const int samples = scaled(delay + spread, audio.sampleRate);
            // Each pass through a comb loses the share of level that fades it by 60 dB in `seconds`.
            const double feedback = std::pow(10.0, -3.0 * samples / (reverb.seconds * audio.sampleRate));
            combs.emplace_back(samples, feedback, reverb.damping);
        }
        std::vector<AllPass> allPasses;
        for (const int delay : allPassDelays)
            allPasses.emplace_back(scaled(delay + spread, audio.sampleRate));
        const double wetGain = reverb.mix / static_cast<double>(combs.size());
        for (size_t frame = 0; frame < audio.frames(); ++frame) {
            const double dry = audio.at(frame, channel);
            double wet = 0.0;
            for (Comb& comb : combs) wet += comb.process(dry);
            for (AllPass& allPass : allPasses) wet = allPass.process(wet);
            audio.at(frame, channel) = static_cast<float>(dry + wetGain * wet);
        }
    }
}

}  // namespace tools::sound
