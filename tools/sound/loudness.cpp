#include "tools/sound/loudness.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tools::sound {
namespace {

double toDb(double amplitude) {
    return amplitude > 0.0 ? 20.0 * std::log10(amplitude) : -200.0;
}
double fromDb(double db) {
    return std::pow(10.0, db / 20.0);
}

}  // namespace

Level measure(const Audio& audio) {
    Level level;
    double peak = 0.0;
    for (const float sample : audio.samples) peak = std::max(peak, static_cast<double>(std::abs(sample)));
    level.peakDb = toDb(peak);

    const size_t block = std::max<size_t>(1, static_cast<size_t>(audio.sampleRate) / 20) * audio.channels;
    std::vector<double> energies;
    for (size_t begin = 0; begin < audio.samples.size(); begin += block) {
        const size_t end = std::min(begin + block, audio.samples.size());
        double sum = 0.0;
        for (size_t i = begin; i < end; ++i) sum += static_cast<double>(audio.samples[i]) * audio.samples[i];
        energies.push_back(sum / static_cast<double>(end - begin));
    }
    if (energies.empty()) return level;
    const double loudest = *std::max_element(energies.begin(), energies.end());
    const double gate = loudest * fromDb(-20.0) * fromDb(-20.0);
    double sum = 0.0;
    int counted = 0;
    for (const double energy : energies)
        if (energy >= gate && energy > 0.0) sum += energy, ++counted;
    if (counted > 0) level.loudnessDb = toDb(std::sqrt(sum / counted));
    return level;
}

void normalise(Audio& audio, double loudnessDb, double peakDb) {
    const Level level = measure(audio);
    if (level.peakDb <= -200.0) return;
    const double gainDb = std::min(loudnessDb - level.loudnessDb, peakDb - level.peakDb);
    const auto gain = static_cast<float>(fromDb(gainDb));
    for (float& sample : audio.samples) sample *= gain;
}

}  // namespace tools::sound
