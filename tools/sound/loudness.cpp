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

namespace {

void scale(Audio& audio, double gainDb) {
    const auto gain = static_cast<float>(fromDb(gainDb));
    for (float& sample : audio.samples) sample *= gain;
}

// Holds every frame's peak (over all channels) at or below `ceiling`: the gain follows the peak of
// a short look-ahead window down at once and recovers smoothly, so a drum hit is turned down as a
// whole instead of being clipped. A looping clip's window wraps round its end.
void limit(Audio& audio, double ceiling, bool loops) {
    const size_t frames = audio.frames();
    if (frames == 0) return;
    std::vector<double> framePeak(frames, 0.0);
    for (size_t f = 0; f < frames; ++f)
        for (int c = 0; c < audio.channels; ++c)
            framePeak[f] = std::max(framePeak[f], static_cast<double>(std::abs(audio.at(f, c))));
    const auto lookAhead = static_cast<size_t>(audio.sampleRate * 0.002);
    const double release = std::exp(-1.0 / (audio.sampleRate * 0.06));
    // Two passes round a loop, so its start already carries the gain its end leaves.
    const size_t passes = loops ? 2 : 1;
    double gain = 1.0;
    for (size_t pass = 0; pass < passes; ++pass)
        for (size_t f = 0; f < frames; ++f) {
            double peak = 0.0;
            for (size_t k = 0; k <= lookAhead; ++k) {
                const size_t at = f + k;
                if (at < frames)
                    peak = std::max(peak, framePeak[at]);
                else if (loops)
                    peak = std::max(peak, framePeak[at - frames]);
            }
            const double wanted = peak > ceiling ? ceiling / peak : 1.0;
            gain = wanted < gain ? wanted : wanted - (wanted - gain) * release;
            if (pass + 1 < passes) continue;
            for (int c = 0; c < audio.channels; ++c)
                audio.at(f, c) = static_cast<float>(audio.at(f, c) * gain);
        }
}

}  // namespace

void normalise(Audio& audio, double loudnessDb, double peakDb, bool loops) {
    Level level = measure(audio);
    if (level.peakDb <= -200.0) return;
    // Limiting lowers the loudness a little, so the gain is found in a few rounds.
    for (int round = 0; round < 4 && std::abs(loudnessDb - level.loudnessDb) > 0.05; ++round) {
        scale(audio, loudnessDb - level.loudnessDb);
        if (measure(audio).peakDb > peakDb - 0.05) limit(audio, fromDb(peakDb - 0.05), loops);
        level = measure(audio);
    }
}

}  // namespace tools::sound
