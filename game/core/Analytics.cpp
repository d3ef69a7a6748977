/*
 * Hands each event name unchanged to the SDK's analytics client.
 */
#include "game/core/Analytics.h"

#include "sdk/analytics/KxGameAnalytics.h"

namespace game::Analytics {
void EventWithName(const std::string& eventName) {
    KxGameAnalytics::EventWithName(eventName);
}
}  // namespace game::Analytics
