#pragma once
// The advertising vocabulary shared by the SDK: screen locations, the per-location switches, the
// rewarded-video callback; the placement request and the advert kinds and events come with it.
#include <cstdint>
#include <functional>
#include <string>

// RbAdType and RbAdStatus: the advert kinds and events, shared with the analytics client.
#include "sdk/analytics/RbAdType.h"
#include "sdk/core/KxAdParame.h"
#include "sdk/core/KxJson.h"

// Screen locations of advert requests.
struct KxAdLocation {
    static constexpr std::int32_t None = 0;
    static constexpr std::int32_t Home = 1;
    static constexpr std::int32_t Level = 2;
    static constexpr std::int32_t Skin = 3;
    static constexpr std::int32_t Game = 4;
    static constexpr std::int32_t Pause = 5;
    static constexpr std::int32_t Over = 6;
};

// Which advert kinds a location allows; both unless the configuration says otherwise.
struct KxAdConfig {
    std::int32_t location = -1;
    bool show_banner_ad = true;
    bool show_intersitial_ad = true;

    std::string ToString() const;
};

// Exactly one of the two runs when a rewarded video is over.
struct RewardVideoCallBack {
    std::function<void()> onSuccess;
    std::function<void(const std::string&)> onFail;

    RewardVideoCallBack() = default;
    RewardVideoCallBack(std::function<void()> onSuccess, std::function<void(const std::string&)> onFail)
        : onSuccess(std::move(onSuccess)), onFail(std::move(onFail)) {}
};
