#pragma once
// Random UUIDs (16 random bytes with the version 4 bits). Windowed runs draw them from the
// system; headless runs from a generator seeded by the run, so replays repeat.
#include <array>
#include <cstdint>
#include <functional>

namespace engine::uuid {

using Bytes = std::array<uint8_t, 16>;

Bytes random();
// The bytes the system or the seeded generator gives, whatever source is installed.
Bytes fromBuiltInSource();
// Replaces where random() takes its bytes from (a recording wraps the built-in source, a replay
// hands back what was recorded); empty = the built-in source.
void setSource(std::function<Bytes()> source);
// Seeds a deterministic source for this process (the headless runner).
void seedDeterministic(uint64_t seed);
// Back to the system source.
void useSystemSource();

}  // namespace engine::uuid
