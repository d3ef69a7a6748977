#pragma once
// A small generator with a fixed algorithm (splitmix64), so that a seed gives the same sound
// on every compiler and standard library.
#include <cstdint>

namespace tools::sound {

class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}

    uint64_t next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    double range(double low, double high) { return low + (high - low) * unit(); }

    // A seed for one part of a clip, derived from the clip's seed and the part's indices.
    static uint64_t derive(uint64_t seed, uint64_t a, uint64_t b = 0, uint64_t c = 0) {
        Rng rng(seed ^ (a * 0x100000001B3ull) ^ (b << 24) ^ (c << 44));
        return rng.next();
    }

private:
    uint64_t state_;
};

}  // namespace tools::sound
