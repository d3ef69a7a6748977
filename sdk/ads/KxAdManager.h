#pragma once
// KxAdManager decides whether an advert may be shown and hands it to the platform's ad agent. It
// applies the SDK switch, the readiness gate, the quiet period after launch, the minimum gap and
// the delay between interstitials, keeps the rewarded-video callback until the native result, and
// owns the end-of-level advert rule. The one instance lives in KxUtils::adManager.
//
// What the game calls:
//     KxUtils::adManager->showBannerAd(KxAdLocation::Home);
//     KxUtils::adManager->showIntersititialAd(KxAdLocation::Skin);
//     KxUtils::adManager->showReardVideoAd(RewardVideoCallBack(onSuccess, onFail));
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/scene/handles.h"
#include "sdk/ads/AdAgent.h"
#include "sdk/ads/KxAdTypes.h"
#include "sdk/core/KxJson.h"

class KxAdManager : public std::enable_shared_from_this<KxAdManager> {
public:
    // The location number of the timed interstitial.
    static constexpr std::int32_t TimedInterstitialLocation = 99999;

    std::optional<RewardVideoCallBack> rewardVideoCallBackObj;
    std::unique_ptr<AdAgent> adAgent;
    std::int32_t bannerShowCount = 0;
    float bannerHeight = 315;
    std::int64_t _insertLastShowTime = 0;
    std::int32_t moveBtnBannerShowCount = 0;
    std::int32_t moveBtnBannerRequestCount = 0;
    bool isMoveBtnBanner = false;
    engine::NodeRef moveButton;

    // Runs init() when the SDK is switched on.
    KxAdManager();

    // Creates the platform's agent and starts it.
    void init();
    // Run once when the SDK becomes ready.
    void initAdConfig();

    // --- gates ---------------------------------------------------------------------------------
    // The quiet period after launch ("first_show_ad_time") is over.
    bool checkShowAdTime();
    // The gap since the last interstitial ("interstitial_show_interval_time") is long enough; a
    // pass records now as the last interstitial time.
    bool checkInsertAdTime();

    // --- adverts -------------------------------------------------------------------------------
    void showBannerAd(std::int32_t kxAdLocation);
    void hideBannerAd();
    void showIntersititialAd(std::int32_t kxAdLocation);
    void showIntersitialVideoAd();
    // Without a callback an earlier stored callback stays in place. In closed-ad mode the video
    // counts as watched at once.
    void showReardVideoAd(std::optional<RewardVideoCallBack> rewardVideoCallBack = std::nullopt);
    // The native result, JSON {"code": 1 for a reward, "msg": text}. The stored callback runs once
    // and is forgotten; a result that is not such an object fails it.
    void rewardVideoAdCallBack(const std::string& result);
    void showNativeIconAd(const KxAdParame& kxAdParame);
    void hideNativeIcon();
    void showCustomAd(const KxAdParame& kxAdParame);
    void hideCustomAd(std::int32_t location);

    // --- banner that moves a button clear of it ------------------------------------------------
    void ShowMoveBtnBanner(std::int32_t location, engine::NodeRef button);
    void moveBannerAdButton();
    // The banner-shown report: counts banners and takes their height.
    void adShowListener(RbAdType adType, RbAdStatus rbAdStatus, const KxJson& jsonData);

    // --- end of a level ------------------------------------------------------------------------
    // levelStatus "complete" or "fail": an interstitial video or a rewarded video when the
    // configured interval says so, otherwise an interstitial at Over.
    void showGameOverAd(const std::string& levelStatus, std::int32_t level);

private:
    // Runs the stored callback's failure with the fault and forgets the callback.
    void failRewardVideo(const std::string& fault);
    std::optional<RewardVideoCallBack> takeRewardVideoCallBack();
};
