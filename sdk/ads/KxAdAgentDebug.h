#pragma once
// The ad agent of the editor and of every platform without a native advert SDK: the same
// per-location switches and refresh timers as on Android, with in-game substitute views instead of
// native adverts, and rewarded videos granted at once.
#include <cstdint>

#include "sdk/ads/AdAgent.h"
#include "sdk/ads/KxAdLocationConfigs.h"

class KxAdAgentDebug : public AdAgent {
public:
    KxAdConfigs adConfigs;
    std::int32_t refreshIconTimer = -1;
    std::int32_t refreshBannerTimer = -1;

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
};
