#pragma once
// The switch checks and timers both ad agents run the same way; only what they show differs.
#include <cstdint>
#include <functional>
#include <string>

#include "sdk/ads/KxAdLocationConfigs.h"

// Every `seconds` (when positive) a timed interstitial request, which still passes every gate of
// the ad manager.
void KxStartTimedInterstitial(float seconds);

// The banner switch of a location, logged; false also logs that the location shows none.
bool KxBannerAllowedAt(const KxAdConfigs& adConfigs, std::int32_t location);

// The interstitial switch of a location, logged the same way.
bool KxInterstitialAllowedAt(const KxAdConfigs& adConfigs, std::int32_t location);

// Replaces the banner refresh timer: clears `timer` when set and, when "banner_refresh_time" is
// positive, stores a new endless timer running `refresh`. The refresh period is logged after
// `periodLabel`. A cleared timer keeps its old tag until a new one overwrites it.
void KxRestartBannerRefresh(std::int32_t& timer, const std::string& periodLabel,
                            std::function<void()> refresh);

// Replaces the floating icon refresh timer: "native_icon_refresh_time" seconds, 15 when it is 3 or
// less.
void KxRestartIconRefresh(std::int32_t& timer, const std::string& periodLabel, std::function<void()> refresh);

// Clears a refresh timer and marks it as none.
void KxStopRefresh(std::int32_t& timer);
