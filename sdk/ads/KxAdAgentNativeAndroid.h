#pragma once
// The Android ad agent: every request becomes a static call of the native SDK class, made on the
// agent's own class object. It applies the per-location switches and runs the banner and icon
// refresh timers and the timed interstitial.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/platform/native_bridge.h"
#include "sdk/ads/AdAgent.h"
#include "sdk/ads/KxAdLocationConfigs.h"

class KxAdAgentNativeAndroid : public AdAgent {
public:
    // The class object of the native SDK class; empty when it could not be created, and the
    // agent's native calls then have no effect.
    static std::unique_ptr<engine::NativeBridge> androidJavaClass;

    KxAdConfigs adConfigs;
    std::int32_t refreshBannerTimer = -1;
    std::int32_t refreshIconTimer = -1;

    void init() override;
    void initAdConfig() override;
    void showBannerAd(const KxAdParame& p) override;
    void hideBannerAd() override;
    void showIntersititialAd(const KxAdParame& p) override;
    void showIntersititialVideoAd() override;
    void showReardVideo(const std::optional<RewardVideoCallBack>& cb) override;
    void showNativeIcon(const KxAdParame& p) override;
    void hideNativeIcon() override;
    void showCustomAd(const KxAdParame& p) override;
    void hideCustomAd(std::int32_t location) override;

    // Sends "showBanner" with a new request for the location.
    static void showBannerTimerTask(std::int32_t location, bool isTimerRefresh);

private:
    static void callNative(std::string_view method, const std::vector<engine::NativeArg>& args = {});
};
