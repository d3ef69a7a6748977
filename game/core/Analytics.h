#pragma once
// The game's custom analytics events. Until the SDK's analytics client is wired in, events are
// written to the log.
#include <string>

namespace game::Analytics {
void EventWithName(const std::string& eventName);
}
