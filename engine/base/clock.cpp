/*
 * Gives wall-clock milliseconds from a replaceable source, or from the system clock while none is
 * set; passing an empty function to setSource restores that fallback.
 */
#include "engine/base/clock.h"

#include <chrono>

namespace engine::clock {
namespace {
std::function<int64_t()>& source() {
    static std::function<int64_t()> s;
    return s;
}
}  // namespace

int64_t realNowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t nowMs() {
    return source() ? source()() : realNowMs();
}

void setSource(std::function<int64_t()> s) {
    source() = std::move(s);
}

}  // namespace engine::clock
