#pragma once
// An ad agent turns the ad manager's decisions into adverts on one platform: KxAdAgentNativeAndroid
// forwards them to the native SDK, KxAdAgentDebug shows in-game substitute views.
#include <cstdint>
#include <optional>

#include "sdk/ads/KxAdTypes.h"

class AdAgent {
public:
    virtual ~AdAgent() = default;

    virtual void init() = 0;
    virtual void showBannerAd(const KxAdParame& p) = 0;
    virtual void hideBannerAd() = 0;
    virtual void showIntersititialAd(const KxAdParame& p) = 0;
    virtual void showReardVideo(const std::optional<RewardVideoCallBack>& cb) = 0;
    // Both agents return nothing: the Android icon is a native view, the editor's is kept by the
    // ad views.
    virtual void showNativeIcon(const KxAdParame& p) = 0;
    virtual void hideNativeIcon() = 0;
    virtual void showIntersititialVideoAd() = 0;
    // Run once when the SDK becomes ready: the per-location switches and the timed interstitial.
    virtual void initAdConfig() = 0;
    virtual void showCustomAd(const KxAdParame& p) = 0;
    virtual void hideCustomAd(std::int32_t location) = 0;
};
