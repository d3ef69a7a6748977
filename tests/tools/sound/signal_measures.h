#pragma once
// Measures of a clip's signal that say whether it fits its use: level, brightness, pitch.
#include <cstddef>
#include <vector>

namespace sound_test {

double peakDb(const std::vector<double>& signal);
// RMS of the 50 ms blocks within 20 dB of the loudest one, in dB: the level while it sounds.
double loudnessDb(const std::vector<double>& signal, int sampleRate);
double rmsDb(const std::vector<double>& signal, size_t begin, size_t end);
// Power-weighted mean frequency over the whole clip.
double spectralCentroid(const std::vector<double>& signal, int sampleRate);
// The strongest frequency of the 2048-sample window starting at `seconds`.
double dominantFrequency(const std::vector<double>& signal, int sampleRate, double seconds);

}  // namespace sound_test
