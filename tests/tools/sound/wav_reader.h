#pragma once
// An independent reader of the generated clips: checks every header field a player relies on
// instead of trusting the writer's own code.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace sound_test {

struct WavFile {
    int format = 0;
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    std::vector<int16_t> samples;  // interleaved

    size_t frames() const { return channels > 0 ? samples.size() / channels : 0; }
    double seconds() const { return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0.0; }
    // One channel as floats in [-1, 1].
    std::vector<double> channel(int index) const;
};

// Empty `error` on success; otherwise what is wrong with the file.
WavFile readWav(const std::filesystem::path& path, std::string& error);

}  // namespace sound_test
