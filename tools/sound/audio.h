#pragma once
// Interleaved floating-point samples of one clip while it is being made.
#include <cstddef>
#include <vector>

namespace tools::sound {

struct Audio {
    int channels = 1;
    int sampleRate = 44100;
    std::vector<float> samples;

    Audio() = default;
    Audio(int channelCount, int rate, size_t frameCount)
        : channels(channelCount), sampleRate(rate), samples(frameCount * channelCount, 0.0f) {}

    size_t frames() const { return samples.size() / channels; }
    float& at(size_t frame, int channel) { return samples[frame * channels + channel]; }
    float at(size_t frame, int channel) const { return samples[frame * channels + channel]; }
};

}  // namespace tools::sound
