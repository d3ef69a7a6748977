/*
 * Records an advert event with the time of its creation and turns it into JSON for reporting.
 * Optional details are left out instead of being written as empty values.
 */
#include "sdk/analytics/EventAdInfo.h"

#include <utility>

#include "sdk/core/KxUtils.h"

EventAdInfo::EventAdInfo(RbAdType type, RbAdStatus status, std::optional<AdEventParameter> parameter)
    : adType(type),
      adStatus(status),
      adEventParameter(std::move(parameter)),
      time(KxUtils::ConvertDateTimeToLong()) {}

KxJson EventAdInfo::toJsonData() const {
    KxJson data = KxJson::object();
    data["ad_type"] = static_cast<std::int32_t>(adType);
    data["ad_status"] = static_cast<std::int32_t>(adStatus);
    if (adEventParameter) {
        const AdEventParameter& parameter = *adEventParameter;
        // The id appears both here and inside "ad_info", where it is written even when empty.
        if (!parameter.adId.empty()) data["ad_id"] = parameter.adId;
        KxJson info = KxJson::object();
        info["adId"] = parameter.adId;
        // Only -999 means no code, so a code of 0 is still written.
        if (parameter.code != AdEventParameter::NoCode) info["code"] = parameter.code;
        if (!parameter.msg.empty()) info["msg"] = parameter.msg;
        if (!parameter.tag.empty()) info["tag"] = parameter.tag;
        data["ad_info"] = std::move(info);
    }
    data["time"] = time;
    return data;
}
