#pragma once
// The advertising vocabulary shared by the SDK: screen locations, one advert request, the
// per-location switches, the rewarded-video callback; the advert kinds and events come with it.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/scene/handles.h"
// RbAdType and RbAdStatus: the advert kinds and events, shared with the analytics client.
#include "sdk/analytics/RbAdType.h"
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

// One advert or widget placement request. Its fields are also the JSON sent to the native side.
struct KxAdParame {
    std::int32_t location = 0;
    bool isTimeRefresh = false;
    // Parent of an in-game view; the "UIPanel" node when empty.
    engine::NodeRef parent;
    // Margins in UI units; negative means "not set".
    float left = -1;
    float top = -1;
    float right = -1;
    float bottom = -1;
    float scale = 1;
    // The screen in pixels when the request was made.
    std::int32_t winSizeWidth = 0;
    std::int32_t winSizeHeight = 0;

    KxAdParame();
    KxAdParame(std::int32_t location, bool isTimeRefresh);
    KxAdParame(engine::NodeRef parent, float left, float top, float right, float bottom);
    KxAdParame(engine::NodeRef parent, float left, float top, float right, float bottom, float scale);

    // "adParame: #location=1  #parent=UIPanel #left=-1 ..."
    std::string ToString() const;
    // Members in declaration order; "parent" is always null (no node crosses to native code).
    KxJson toJson() const;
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

// The shortest decimal text that reads back as the same float: 1, -1, 0.8, 29.9.
std::string KxNumberText(float value);

// The current screen size in pixels (the canvas reference size when no input system runs).
std::int32_t KxScreenWidth();
std::int32_t KxScreenHeight();
