#pragma once
// One level event: which level, what happened and when (wall-clock milliseconds, taken when the
// record is made).
#include <cstdint>
#include <string>

#include "sdk/core/KxJson.h"

struct EventLevelInfo {
    std::string levelStatus;
    std::int64_t time = 0;
    std::int32_t levelID = 0;

    EventLevelInfo(std::int32_t level, std::string levelStatus);

    // {"level_id", "status", "time"}: "status" is 1 for "start", 2 for "complete", 3 for "fail",
    // 4 for "skip", and absent for any other text.
    KxJson toJsonData() const;
};
