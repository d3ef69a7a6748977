#pragma once
// Seedable random numbers with the two range rules the game relies on.
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 1) : gen_(seed) {}
    void seed(uint64_t seed) { gen_.seed(seed); }

    // Integer in [min, maxExclusive); min when the range is empty.
    int range(int min, int maxExclusive);
    // Float in [min, max], both ends included.
    float range(float min, float max);
    // Float in [0, 1].
    float value() { return range(0.0f, 1.0f); }

    // The shared generator of the run, seeded by the runner.
    static Random& shared();

private:
    std::mt19937_64 gen_;
};

}  // namespace engine
