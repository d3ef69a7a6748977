#pragma once
// Wall-clock milliseconds since the Unix epoch (UTC) for time stamps. Windowed runs read the real
// clock; headless runs advance it with the run clock from a start value, so replays repeat.
#include <cstdint>
#include <functional>

namespace engine::clock {

int64_t nowMs();
// Replaces the source (the headless runner installs its run clock).
void setSource(std::function<int64_t()> source);
int64_t realNowMs();

}  // namespace engine::clock
