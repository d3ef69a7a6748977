#include "game/core/Analytics.h"

#include "engine/base/log.h"

namespace game::Analytics {
void EventWithName(const std::string& eventName) { engine::log::info("[RbAnalytics] --- EventWithName: " + eventName); }
}  // namespace game::Analytics
