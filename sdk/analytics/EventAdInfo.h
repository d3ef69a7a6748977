#pragma once
// One queued advert event: the advert kind, what happened, its details when there are any, and
// when (wall-clock milliseconds, taken when the record is made).
#include <cstdint>
#include <optional>

#include "sdk/analytics/AdEventParameter.h"
#include "sdk/analytics/RbAdType.h"
#include "sdk/core/KxJson.h"

struct EventAdInfo {
    RbAdType adType;
    RbAdStatus adStatus;
    std::optional<AdEventParameter> adEventParameter;
    std::int64_t time = 0;

    EventAdInfo(RbAdType adType, RbAdStatus adStatus, std::optional<AdEventParameter> adEventParameter);

    // {"ad_type", "ad_status", "ad_id" (when the id is not empty), "ad_info" (when there are
    // details: "adId", "code" unless none, "msg" and "tag" unless empty), "time"}.
    KxJson toJsonData() const;
};
