// KxGameAnalytics: the advert-event queue and its batches.
#include <algorithm>

#include "sdk/analytics/KxGameAnalytics.h"

#include "sdk/core/KxTimer.h"
#include "sdk/core/KxUtils.h"

// Collects advert events in memory and posts them in batches from a repeating timer. Events are
// appended only while the switch allows reports; each tick sends the whole list unless a batch is
// still out. The list is trimmed only after acceptance, so the front of it must stay untouched
// meanwhile.
void KxGameAnalytics::EventAd(RbAdType adType, RbAdStatus adStatus) {
    if (KxUtils::openAd && checkSwitch()) eventAdList.emplace_back(adType, adStatus, std::nullopt);
}

void KxGameAnalytics::EventAdWithObj(RbAdType adType, RbAdStatus adStatus,
                                     const AdEventParameter& adEventParameter) {
    if (KxUtils::openAd && checkSwitch()) eventAdList.emplace_back(adType, adStatus, adEventParameter);
}

void KxGameAnalytics::startEventAdTask() {
    if (KxUtils::openAd)
        KxTimer::SetInterval(
            10, [] { processEventAdQueue(); }, -1);
}

void KxGameAnalytics::processEventAdQueue() {
    if (!KxUtils::openAd) return;
    showLog("处理广告事件队列：#length=" + std::to_string(eventAdList.size()) +
            " #isProcessQueue=" + KxBoolText(isProcessQueue));
    if (isProcessQueue || eventAdList.empty()) return;
    isProcessQueue = true;
    // Events queued while this batch is in flight stay behind it for the next one.
    const std::size_t batchSize = eventAdList.size();
    KxJson adData = KxJson::array();
    for (const EventAdInfo& event : eventAdList) adData.push_back(event.toJsonData());
    KxJson body = KxJson::object();
    getStaticParame(body);
    // The array travels as a JSON string inside the body, not as a nested array.
    body["ad_data"] = jsonText(adData);
    connect(endpoint(EVENT_AD_URL), body, [batchSize](bool success, const std::string& text) {
        if (success && accepted(engine::parseJsonOrDiscarded(text))) {
            // With 3 events sent and 2 queued since, the first 3 go and 2 remain. The minimum
            // covers a list emptied by reset in between.
            const std::size_t sent = std::min(batchSize, eventAdList.size());
            eventAdList.erase(eventAdList.begin(), eventAdList.begin() + static_cast<std::ptrdiff_t>(sent));
            showLog("上报广告事件队列成功!");
        } else {
            showLog("上报广告事件队列失败！");
        }
        // Cleared on either outcome; otherwise each later tick would return early.
        isProcessQueue = false;
    });
}
