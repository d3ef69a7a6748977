#pragma once
// The SDK's more-games and privacy widgets that the main screen shows while it is up. The SDK
// facade does not offer them yet; until it does, each request is written to the log with its
// placement, so that the main screen's calls are visible in the trace.
#include "sdk/ads/KxAdTypes.h"

namespace game::SdkWidgets {

void showMoreGamesWidget(const KxAdParame& placement);
void showPrivacyWidget(const KxAdParame& placement);
void hideMoreGamesWidget();
void hidePrivacyWidget();

}  // namespace game::SdkWidgets
