#pragma once
// The game's custom analytics events, reported through the SDK's analytics client.
#include <string>

namespace game::Analytics {
void EventWithName(const std::string& eventName);
}
