/*
 * Answers the ad manager's requests with in-game substitutes from KxAdViews. initAdConfig should
 * run before the first request, because banners and interstitials consult the switches it fills.
 * Banner and icon each own one refresh timer, which the matching hide call stops before it
 * destroys the view.
 */
#include "sdk/ads/KxAdAgentDebug.h"

#include "sdk/ads/KxAdAgentTimers.h"
#include "sdk/ads/KxAdViews.h"
#include "sdk/core/KxUtils.h"

void KxAdAgentDebug::init() {}

void KxAdAgentDebug::initAdConfig() {
    adConfigs.clear();
    const KxJson list = KxUtils::getConfigJsonArryValue("ad_location_configs");
    // Without a list the setup ends here: the switches stay empty, which allows both kinds
    // everywhere, and no timed interstitial is started.
    if (KxJsonTextIsEmpty(list)) return;
    adConfigs = KxReadAdLocationConfigs(list);
    KxStartTimedInterstitial(KxUtils::getConfigFloatValue("interval_time_show_cp", -1));
}

void KxAdAgentDebug::showBannerAd(const KxAdParame& p) {
    if (!KxBannerAllowedAt(adConfigs, p.location)) {
        hideBannerAd();
        return;
    }
    KxAdViews::createNativeBanner();
    KxRestartBannerRefresh(refreshBannerTimer,
                           "#refreshBannerTime:", [] { KxAdViews::createNativeBanner(); });
}

void KxAdAgentDebug::hideBannerAd() {
    // Stopped first, or a later tick would create the banner again.
    KxStopRefresh(refreshBannerTimer);
    KxAdViews::destroyBanner();
}

void KxAdAgentDebug::showIntersititialAd(const KxAdParame& p) {
    if (KxInterstitialAllowedAt(adConfigs, p.location)) KxAdViews::createNativeIntersitial();
}

void KxAdAgentDebug::showIntersititialVideoAd() {}

void KxAdAgentDebug::showReardVideo(const std::optional<RewardVideoCallBack>& cb) {
    // Calling an empty std::function throws, so the handler is tested as well as the optional.
    if (cb && cb->onSuccess) cb->onSuccess();
}

void KxAdAgentDebug::showNativeIcon(const KxAdParame& p) {
    KxAdViews::createNativeIcon(p);
    KxRestartIconRefresh(refreshIconTimer, "#icon_jump_native=", [p] { KxAdViews::createNativeIcon(p); });
}

void KxAdAgentDebug::hideNativeIcon() {
    KxStopRefresh(refreshIconTimer);
    KxAdViews::destroyNativeIcon();
}

void KxAdAgentDebug::showCustomAd(const KxAdParame&) {}

void KxAdAgentDebug::hideCustomAd(std::int32_t) {}
