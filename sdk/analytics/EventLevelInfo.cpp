/*
 * Records a level event with its creation time and turns it into JSON, with the status text
 * translated to a number.
 */
#include "sdk/analytics/EventLevelInfo.h"

#include <utility>

#include "sdk/analytics/LevelStatus.h"
#include "sdk/core/KxUtils.h"

EventLevelInfo::EventLevelInfo(std::int32_t level, std::string status)
    : levelStatus(std::move(status)), time(KxUtils::ConvertDateTimeToLong()), levelID(level) {}

KxJson EventLevelInfo::toJsonData() const {
    KxJson data = KxJson::object();
    data["level_id"] = levelID;
    // A level won is written as 2. A text that matches no row leaves "status" out altogether, so a
    // new status needs a row here.
    const std::pair<const char*, int> statusNumbers[] = {{LevelStatus::GameStart, 1},
                                                         {LevelStatus::GameWin, 2},
                                                         {LevelStatus::GameFail, 3},
                                                         {LevelStatus::GameSkip, 4}};
    for (const auto& [text, number] : statusNumbers) {
        if (levelStatus == text) data["status"] = number;
    }
    data["time"] = time;
    return data;
}
