#pragma once
// Random UUIDs (16 random bytes with the version 4 bits). Windowed runs draw them from the
// system; headless runs from a generator seeded by the run, so replays repeat.
#include <array>
#include <cstdint>

namespace engine::uuid {

using Bytes = std::array<uint8_t, 16>;

Bytes random();
// Seeds a deterministic source for this process (the headless runner).
void seedDeterministic(uint64_t seed);
// Back to the system source.
void useSystemSource();

}  // namespace engine::uuid
