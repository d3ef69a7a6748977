/*
 * Decides whether an advert request may go out and hands it to the platform's agent. A request
 * normally passes the openAd switch, the ready test and the delay since launch; interstitials also
 * keep a gap between each other, while hiding skips the time tests. The stored reward callback
 * links a video request to the result that arrives later. The banner height and the
 * isMoveBtnBanner flag link ShowMoveBtnBanner to the show event handled by adShowListener. Delayed
 * requests hold the manager weakly, so they lapse when it is gone.
 */
#include "sdk/ads/KxAdManager.h"

#include "engine/base/log.h"
#include "engine/scene/node.h"
#include "sdk/ads/KxAdAgentDebug.h"
#include "sdk/ads/KxAdAgentNativeAndroid.h"
#include "sdk/ads/KxAdLog.h"
#include "sdk/core/KxTimer.h"
#include "sdk/core/KxUtils.h"
#include "sdk/core/PlatUtils.h"

namespace {

using kxads::info;

bool ready() {
    return KxUtils::checkCommonIsInit();
}

}  // namespace

KxAdManager::KxAdManager() {
    // With adverts off no agent is created here, which is one reason why each use of adAgent tests
    // it for null.
    if (KxUtils::openAd) init();
}

void KxAdManager::init() {
    info("KxAdManager init!");
    if (PlatUtils::isAndroid()) {
        adAgent = std::make_unique<KxAdAgentNativeAndroid>();
    } else if (!PlatUtils::isWechat && !PlatUtils::isOppoKyx && !PlatUtils::isKwaiKyx) {
        adAgent = std::make_unique<KxAdAgentDebug>();
    }
    // Outside Android, the three platform flags tested above leave the agent null, and requests
    // then end after their gates without an advert.
    if (adAgent) adAgent->init();
}

void KxAdManager::initAdConfig() {
    if (adAgent) adAgent->initAdConfig();
}

// --- gates ----------------------------------------------------------------------------------------

bool KxAdManager::checkShowAdTime() {
    if (!ready()) return false;
    // Milliseconds become whole seconds, rounded down: 29900 ms after launch counts as 29, so a
    // configured 30 still refuses.
    const std::int64_t elapsed = (KxUtils::ConvertDateTimeToLong() - KxUtils::luanch_time) / 1000;
    const float showAdTime = KxUtils::getConfigFloatValue("first_show_ad_time", 0) > 0
                                 ? KxUtils::getConfigFloatValue("first_show_ad_time", 0)
                                 : 0;
    info("验证当前广告显示时间：#showAdTime=" + KxNumberText(showAdTime) +
         " #interval=" + std::to_string(elapsed));
    return showAdTime <= static_cast<float>(elapsed);
}

bool KxAdManager::checkInsertAdTime() {
    if (!ready()) return false;
    const float configured = KxUtils::getConfigFloatValue("interstitial_show_interval_time", -1);
    // -1 stands for no gap: it is below every elapsed time from 0 up, so the test passes.
    const float gap = configured > 0 ? configured : -1;
    const std::int64_t now = KxUtils::ConvertDateTimeToLong();
    const std::int64_t elapsed = (now - _insertLastShowTime) / 1000;
    info("验证当前插屏广告显示时间：#showAdTime=" + KxNumberText(gap) +
         " #interval=" + std::to_string(elapsed));
    // With a gap of 30, an elapsed 20 refuses and an elapsed 30 passes.
    if (gap > static_cast<float>(elapsed)) return false;
    // Only a pass moves the mark, so refused requests do not push the next interstitial further
    // away.
    _insertLastShowTime = now;
    return true;
}

// --- banners, interstitials, icons ----------------------------------------------------------------

void KxAdManager::showBannerAd(std::int32_t kxAdLocation) {
    if (!KxUtils::openAd) return;
    info("展示Banner广告 #location=" + std::to_string(kxAdLocation));
    if (!ready() || !checkShowAdTime()) return;
    if (adAgent) adAgent->showBannerAd(KxAdParame(kxAdLocation, false));
}

void KxAdManager::hideBannerAd() {
    if (!KxUtils::openAd || !ready()) return;
    info("隐藏Banner广告");
    if (adAgent) adAgent->hideBannerAd();
}

void KxAdManager::showIntersititialAd(std::int32_t kxAdLocation) {
    if (!KxUtils::openAd) return;
    info("展示插屏广告 #location=" + std::to_string(kxAdLocation));
    // The gap test records its time when it passes, even if the agent then declines the location.
    if (!ready() || !checkShowAdTime() || !checkInsertAdTime()) return;
    // The gap test runs last because passing it records the time; a request refused by an earlier
    // gate uses up no gap.
    const KxAdParame p(kxAdLocation, false);
    const float delay = KxUtils::getConfigFloatValue("interstitial_delay_show_time", 0);
    if (delay > 0) {
        info("延迟：" + KxNumberText(delay) + "秒，展示插屏广告 #location=" + std::to_string(kxAdLocation));
        // The gates are not asked again when the delay ends. The request is captured by value, and
        // the agent is tested at that moment.
        KxTimer::SetTimeout(delay, [self = weak_from_this(), p] {
            if (const auto manager = self.lock(); manager && manager->adAgent)
                manager->adAgent->showIntersititialAd(p);
        });
        return;
    }
    if (adAgent) adAgent->showIntersititialAd(p);
}

void KxAdManager::showIntersitialVideoAd() {
    if (!KxUtils::openAd) return;
    info("展示插屏视频广告");
    if (!ready() || !checkShowAdTime()) return;
    if (adAgent) adAgent->showIntersititialVideoAd();
}

void KxAdManager::showNativeIconAd(const KxAdParame& kxAdParame) {
    if (!KxUtils::openAd) return;
    info("展示原生悬浮ICON广告");
    if (!PlatUtils::isDebug()) {
        if (!ready() || !checkShowAdTime()) return;
        // Read with a default of -1, a missing key keeps the icon off. In debug this test is
        // skipped, and KxRestartIconRefresh reads the same missing key as 15.
        if (KxUtils::getConfigIntValue("native_icon_refresh_time", -1) <= 0) {
            info("服务器未开启原生悬浮ICON");
            return;
        }
    }
    if (adAgent) adAgent->showNativeIcon(kxAdParame);
}

void KxAdManager::hideNativeIcon() {
    if (!KxUtils::openAd || !ready()) return;
    info("隐藏原生悬浮ICON广告");
    if (adAgent) adAgent->hideNativeIcon();
}

void KxAdManager::showCustomAd(const KxAdParame& kxAdParame) {
    if (!KxUtils::openAd || !ready() || !checkShowAdTime()) return;
    info("显示原生模版广告: " + std::to_string(kxAdParame.location));
    if (adAgent) adAgent->showCustomAd(kxAdParame);
}

void KxAdManager::hideCustomAd(std::int32_t location) {
    if (!KxUtils::openAd || !ready()) return;
    info("隐藏原生模版广告: " + std::to_string(location));
    if (adAgent) adAgent->hideCustomAd(location);
}

// --- rewarded video -------------------------------------------------------------------------------

void KxAdManager::showReardVideoAd(std::optional<RewardVideoCallBack> rewardVideoCallBack) {
    if (!KxUtils::openAd) {
        // With adverts off the reward is granted at once, not refused.
        if (rewardVideoCallBack && rewardVideoCallBack->onSuccess) rewardVideoCallBack->onSuccess();
        return;
    }
    info("展示激励视频广告");
    if (ready()) {
        // Stored before the agent is called, for a result that comes back through
        // rewardVideoAdCallBack.
        if (rewardVideoCallBack) rewardVideoCallBackObj = rewardVideoCallBack;
        if (adAgent) adAgent->showReardVideo(rewardVideoCallBack);
        return;
    }
    if (rewardVideoCallBack && rewardVideoCallBack->onFail) rewardVideoCallBack->onFail("激励视频加载失败！");
}

void KxAdManager::rewardVideoAdCallBack(const std::string& result) {
    // Code 1 runs the stored onSuccess; another valid code runs onFail with msg. A malformed
    // result goes to failRewardVideo instead of being dropped, so a waiting caller still gets an
    // answer: {"code":0} and a text that is not JSON both end in onFail.
    const KxJson parsed = engine::parseJsonOrDiscarded(result);
    if (!parsed.is_object()) return failRewardVideo("激励视频结果不是 JSON 对象");
    const auto code = parsed.find("code");
    if (code == parsed.end() || !code->is_number()) return failRewardVideo("激励视频结果的 code 不是数字");
    const auto msgMember = parsed.find("msg");
    const std::string msg = msgMember == parsed.end() ? "" : KxTextOf(*msgMember);
    const double codeNumber = code->get<double>();
    // Converting a double outside the int range is undefined, so the range is tested before the
    // cast.
    if (!(codeNumber > -2e9 && codeNumber < 2e9)) return failRewardVideo("激励视频结果的 code 超出整数范围");
    const int codeValue = static_cast<int>(codeNumber);
    info("rewardVideoAdCallBack #code=" + std::to_string(codeValue) + " #msg=" + msg);
    const std::optional<RewardVideoCallBack> callBack = takeRewardVideoCallBack();
    if (!callBack) return;
    if (codeValue == 1) {
        if (callBack->onSuccess) callBack->onSuccess();
    } else if (callBack->onFail) {
        callBack->onFail(msg);
    }
}

void KxAdManager::failRewardVideo(const std::string& fault) {
    KxUtils::showLog("rewardVideoAdCallBack " + fault + "，按播放失败处理", KxLogType::Error);
    const std::optional<RewardVideoCallBack> callBack = takeRewardVideoCallBack();
    if (callBack && callBack->onFail) callBack->onFail(fault);
}

// Taken out before it runs: a callback that asks for the next video keeps that one's callback.
std::optional<RewardVideoCallBack> KxAdManager::takeRewardVideoCallBack() {
    std::optional<RewardVideoCallBack> callBack = std::move(rewardVideoCallBackObj);
    // A moved-from optional still counts as filled, so it is emptied explicitly; otherwise a
    // second result would find a callback that was already taken.
    rewardVideoCallBackObj.reset();
    return callBack;
}

// --- banner that moves a button clear of it -------------------------------------------------------

void KxAdManager::ShowMoveBtnBanner(std::int32_t location, engine::NodeRef button) {
    // Kept for moveBannerAdButton, which runs either directly below or later from adShowListener.
    moveButton = std::move(button);
    if (PlatUtils::isWechat) {
        const std::int32_t interval = KxUtils::getConfigIntValue("move_btn_banner_show_interval", -1);
        const float delay = KxUtils::getConfigFloatValue("move_btn_banner_delay_time", -1);
        const std::int32_t start = KxUtils::getConfigIntValue("move_btn_banner_start_count", -1);
        const std::int32_t max = KxUtils::getConfigIntValue("move_btn_banner_max_count", -1);
        info("展示移动按钮的Banner广告： #bannerShowCount:" + std::to_string(bannerShowCount) +
             " #moveBtnBannerShowCount=" + std::to_string(moveBtnBannerShowCount) +
             " #move_btn_banner_show_interval=" + std::to_string(interval) + " #move_btn_banner_max_count=" +
             std::to_string(max) + " #move_btn_banner_delay_time=" + KxNumberText(delay) +
             " #move_btn_banner_start_count=" + std::to_string(start));
        // The default delay of -1 turns the delayed path off. A start of 0 lets it begin at once,
        // while a start of 3 needs a show count of at least 4.
        if (delay > 0 && (start == 0 || bannerShowCount > start)) {
            ++moveBtnBannerRequestCount;
            info("moveBtnBannerRequestCount: " + std::to_string(moveBtnBannerRequestCount));
            // A divisor of 0 (the default interval -1) leaves the count itself as the remainder.
            const std::int32_t divisor = interval + 1;
            // With an interval of 2 the divisor is 3: request counts 1, 4 and 7 leave 0, and those
            // between take the direct path. With a divisor of 0 only count 1 leaves 0.
            const std::int32_t remainder =
                divisor == 0 ? moveBtnBannerRequestCount - 1 : (moveBtnBannerRequestCount - 1) % divisor;
            if (moveBtnBannerShowCount < max && remainder == 0) {
                hideBannerAd();
                info("触发移动Banner的按钮策略！");
                info("KxTimer.SetTimeout move_btn_banner_delay_time: " + KxNumberText(delay));
                KxTimer::SetTimeout(delay, [self = weak_from_this(), location] {
                    const auto manager = self.lock();
                    if (!manager) return;
                    info("达到延迟出发展示Banner广告");
                    // Set before the request, so the banner's show event finds it and the button
                    // moves only once the banner is up.
                    manager->isMoveBtnBanner = true;
                    manager->showBannerAd(location);
                });
                return;
            }
        }
    }
    // On the direct path the button moves before the banner is requested, by the height known so
    // far; the cleared flag keeps the show event from moving it again.
    isMoveBtnBanner = false;
    info("Banner按钮被直接移动上去了");
    moveBannerAdButton();
    showBannerAd(location);
}

void KxAdManager::moveBannerAdButton() {
    // Cleared with the move, so later show events, such as those of refreshed banners, leave the
    // button in place.
    isMoveBtnBanner = false;
    if (!moveButton) return;
    const float lift = PlatUtils::isDebug() ? 170 : bannerHeight + 10;
    bannerHeight = lift;
    engine::Vec3 position = moveButton->localPosition();
    position.y += lift;
    moveButton->setLocalPosition(position);
}

void KxAdManager::adShowListener(RbAdType adType, RbAdStatus rbAdStatus, const KxJson& jsonData) {
    info("AdManager adShowListener #type=" + std::to_string(static_cast<int>(adType)) +
         " #status=" + std::to_string(static_cast<int>(rbAdStatus)));
    const bool banner = adType == RbAdType::BANNER || adType == RbAdType::NATIVE_BANNER ||
                        adType == RbAdType::NATIVE_TEMPLATE_BANNER;
    if (!banner || rbAdStatus != RbAdStatus::SHOW_SUCCESS) return;
    ++bannerShowCount;
    const auto height = jsonData.is_object() ? jsonData.find("height") : jsonData.end();
    // A payload without a numeric height counts as 315. The height is stored before the move,
    // which reads it.
    bannerHeight = height != jsonData.end() && height->is_number() ? height->get<float>() : 315;
    if (isMoveBtnBanner) moveBannerAdButton();
}

// --- end of a level -------------------------------------------------------------------------------

void KxAdManager::showGameOverAd(const std::string& levelStatus, std::int32_t level) {
    if (!KxUtils::openAd) return;
    const std::int32_t interval = KxUtils::getConfigIntValue("auto_video_interval", -1);
    const std::string showType = KxUtils::getConfigStrValue("auto_video_show_type", "all");
    const std::string videoType = KxUtils::getConfigStrValue("auto_video_type", "full_video");
    // Testing the interval first also keeps the remainder from dividing by zero. With an interval
    // of 3, levels 3 and 6 can be due, while level 4 gets the ordinary interstitial.
    const bool due = interval >= 1 && level % interval == 0 &&
                     (showType == "all" || (showType == "success" && levelStatus == "complete") ||
                      (showType == "fail" && levelStatus == "fail"));
    if (due && videoType == "reward_video") {
        info("结算显示激励视频广告！");
        showReardVideoAd();
    } else if (due) {
        // A due level with a video type other than "reward_video" lands here, so an unknown type
        // still shows a video.
        info("结算显示插屏视频广告！");
        showIntersitialVideoAd();
    } else {
        info("结算显示插屏广告！");
        showIntersititialAd(KxAdLocation::Over);
    }
}
