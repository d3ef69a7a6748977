#pragma once
// Arithmetic on the profile's counts. The stored values come from a file that can hold anything,
// so a count at the int32 limit must stay there instead of wrapping, and a level number below 1
// (a stored 0, a StartLevel of -1) means level 1. Level numbers stop at kMaxLevel, which leaves
// room for the offsets the reports add to wrapped levels.
#include <algorithm>
#include <cstdint>
#include <limits>

namespace game {

inline constexpr std::int32_t kMaxLevel = 1'000'000'000;

inline std::int32_t SaturatingAdd(std::int32_t count, std::int32_t amount) {
    const std::int64_t sum = std::int64_t{count} + amount;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

inline std::int32_t LevelNumber(std::int32_t level) {
    return std::clamp(level, std::int32_t{1}, kMaxLevel);
}

inline std::int32_t NextLevel(std::int32_t level) {
    return LevelNumber(SaturatingAdd(level, 1));
}

}  // namespace game
