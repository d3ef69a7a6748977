/*
 * Reduces a list of samples to single figures that tests can hold against limits. The level
 * measures work on the samples directly and end in toDb, which gives silence a finite floor of
 * -200 dB. Brightness and pitch go through powerSpectrum, which windows 2048 samples, runs fft
 * over them and keeps the power of each bin. No state is kept between calls.
 */
#include "signal_measures.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace sound_test {
namespace {

// Must stay a power of two, because fft halves its input down to single values. At 44100 Hz it
// spans about 46 ms and sets the bins about 21.5 Hz apart.
constexpr size_t window = 2048;

// The floor avoids the logarithm of zero, so silent signals can still be compared and subtracted.
// An amplitude of 0.5 gives about -6 dB.
double toDb(double amplitude) {
    return amplitude > 0.0 ? 20.0 * std::log10(amplitude) : -200.0;
}

// In-place radix-2 transform without scaling; the size must be a power of two.
void fft(std::vector<std::complex<double>>& x) {
    const size_t n = x.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        // Adds one to j from the top bit down, so j is i with its bits reversed: for eight values
        // it runs 4, 2, 6, 1 and so on. Swapping when i < j moves each pair once; without that
        // test a second swap would undo the first.
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(x[i], x[j]);
    }
    // Joins neighbouring spectra of half the length into one, doubling the length until it covers
    // the input. This relies on the reordering above.
    for (size_t length = 2; length <= n; length <<= 1) {
        const std::complex<double> step =
            std::polar(1.0, -2.0 * std::numbers::pi / static_cast<double>(length));
        for (size_t i = 0; i < n; i += length) {
            std::complex<double> w(1.0);
            for (size_t k = 0; k < length / 2; ++k) {
                const std::complex<double> u = x[i + k];
                const std::complex<double> v = x[i + k + length / 2] * w;
                x[i + k] = u + v;
                x[i + k + length / 2] = u - v;
                w *= step;
            }
        }
    }
}

// Power per frequency bin of the Hann-windowed frame starting at `begin` (zero past the end).
std::vector<double> powerSpectrum(const std::vector<double>& signal, size_t begin) {
    std::vector<std::complex<double>> frame(window);
    for (size_t i = 0; i < window && begin + i < signal.size(); ++i) {
        const double hann = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / window);
        frame[i] = signal[begin + i] * hann;
    }
    fft(frame);
    // The input is real, so the upper half of the spectrum mirrors the lower and can be left out.
    std::vector<double> power(window / 2);
    for (size_t k = 0; k < power.size(); ++k) power[k] = std::norm(frame[k]);
    return power;
}

}  // namespace

double peakDb(const std::vector<double>& signal) {
    double peak = 0.0;
    for (const double value : signal) peak = std::max(peak, std::abs(value));
    return toDb(peak);
}

double rmsDb(const std::vector<double>& signal, size_t begin, size_t end) {
    double sum = 0.0;
    for (size_t i = begin; i < end; ++i) sum += signal[i] * signal[i];
    return end > begin ? toDb(std::sqrt(sum / static_cast<double>(end - begin))) : -200.0;
}

double loudnessDb(const std::vector<double>& signal, int sampleRate) {
    const size_t block = static_cast<size_t>(sampleRate) / 20;
    std::vector<double> energies;
    // Blocks are 1/20 s, 2205 samples at 44100 Hz. The last may be shorter, so each sum is divided
    // by the block's own length.
    for (size_t begin = 0; begin < signal.size(); begin += block) {
        const size_t end = std::min(begin + block, signal.size());
        double sum = 0.0;
        for (size_t i = begin; i < end; ++i) sum += signal[i] * signal[i];
        energies.push_back(sum / static_cast<double>(end - begin));
    }
    if (energies.empty()) return -200.0;
    // Energies are squared amplitudes, so a factor of 0.01 is 20 dB. In pure silence the gate is
    // zero, and the test for energy above zero keeps those blocks out.
    const double gate = *std::max_element(energies.begin(), energies.end()) * 0.01;
    double sum = 0.0;
    int counted = 0;
    for (const double energy : energies)
        if (energy >= gate && energy > 0.0) sum += energy, ++counted;
    return counted > 0 ? toDb(std::sqrt(sum / counted)) : -200.0;
}

double spectralCentroid(const std::vector<double>& signal, int sampleRate) {
    double weighted = 0.0;
    double total = 0.0;
    // Frames overlap by half, so sound that the Hann window fades at one frame's edge lies near
    // the middle of the next. Power is summed over the frames before dividing, so loud moments
    // weigh more than quiet ones.
    for (size_t begin = 0; begin < signal.size(); begin += window / 2) {
        const std::vector<double> power = powerSpectrum(signal, begin);
        for (size_t k = 0; k < power.size(); ++k) {
            weighted += power[k] * static_cast<double>(k) * sampleRate / window;
            total += power[k];
        }
    }
    return total > 0.0 ? weighted / total : 0.0;
}

double dominantFrequency(const std::vector<double>& signal, int sampleRate, double seconds) {
    const std::vector<double> power = powerSpectrum(signal, static_cast<size_t>(seconds * sampleRate));
    // Skips bin 0, the constant offset, which is no pitch. The answer is a whole bin, so it is
    // about 21.5 Hz coarse at 44100 Hz, and silence yields bin 1 rather than zero.
    const auto strongest = std::max_element(power.begin() + 1, power.end());
    return static_cast<double>(strongest - power.begin()) * sampleRate / window;
}

}  // namespace sound_test
