#include "engine/base/random.h"

namespace engine {

int Random::range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Drawn by hand rather than with std::uniform_int_distribution so the sequence is the same
    // on every standard library.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    return static_cast<int>(min + static_cast<int64_t>(gen_() % span));
}

float Random::range(float min, float max) {
    const double unit = static_cast<double>(gen_() >> 11) / static_cast<double>((uint64_t{1} << 53) - 1);
    return static_cast<float>(min + (max - min) * unit);
}

Random& Random::shared() {
    static Random r;
    return r;
}

}  // namespace engine
