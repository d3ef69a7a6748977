/*
 * Reads the switches and runs the repeating timers for the ad agents. The two checks look a
 * location up and log the answer. The refresh functions work on a timer tag owned by the calling
 * agent, where a negative value means no timer; a restart clears the running timer before it
 * stores a new one, so two timers do not refresh the same advert.
 */
#include "sdk/ads/KxAdAgentTimers.h"

#include "sdk/ads/KxAdLog.h"
#include "sdk/ads/KxAdManager.h"
#include "sdk/core/KxTimer.h"
#include "sdk/core/KxUtils.h"

using kxads::info;

void KxStartTimedInterstitial(float seconds) {
    // The callers' default of -1 ends here, so a missing key starts no timer.
    if (seconds <= 0) return;
    KxTimer::SetInterval(
        seconds,
        [] {
            info("定时调用插屏广告！");
            // The manager is looked up at each tick, not captured, so a tick without one only
            // logs.
            if (KxUtils::adManager)
                KxUtils::adManager->showIntersititialAd(KxAdManager::TimedInterstitialLocation);
        },
        -1);
}

bool KxBannerAllowedAt(const KxAdConfigs& adConfigs, std::int32_t location) {
    const KxAdConfig config = KxAdConfigFor(adConfigs, location);
    info("当前位置服务器Banner的配置：" + config.ToString());
    if (!config.show_banner_ad) info("当前位置不显示Banner！");
    return config.show_banner_ad;
}

bool KxInterstitialAllowedAt(const KxAdConfigs& adConfigs, std::int32_t location) {
    const KxAdConfig config = KxAdConfigFor(adConfigs, location);
    info("当前位置服务器插屏的配置：" + config.ToString());
    if (!config.show_intersitial_ad) info("当前位置不显示插屏！");
    return config.show_intersitial_ad;
}

void KxRestartBannerRefresh(std::int32_t& timer, const std::string& periodLabel,
                            std::function<void()> refresh) {
    if (timer >= 0) KxTimer::ClearTimer(timer);
    const std::int32_t t = KxUtils::getConfigIntValue("banner_refresh_time", -1);
    info("服务器Banner 配置：" + periodLabel + std::to_string(t));
    if (t <= 0) return;
    timer = KxTimer::SetInterval(
        static_cast<float>(t),
        [t, refresh = std::move(refresh)] {
            info("定时" + std::to_string(t) + "秒刷新Banner！");
            refresh();
        },
        -1);
}

void KxRestartIconRefresh(std::int32_t& timer, const std::string& periodLabel,
                          std::function<void()> refresh) {
    if (timer >= 0) KxTimer::ClearTimer(timer);
    std::int32_t t = KxUtils::getConfigIntValue("native_icon_refresh_time", 15);
    info("服务器原生悬浮ICON 配置：" + periodLabel + std::to_string(t));
    // A configured 3 becomes 15 while 4 stays 4; the log already holds the configured figure.
    if (t <= 3) {
        info("悬浮ICON必须大于3秒，当前默认为15秒刷新");
        t = 15;
    }
    timer = KxTimer::SetInterval(
        static_cast<float>(t),
        [t, refresh = std::move(refresh)] {
            info("定时" + std::to_string(t) + "秒刷新ICON！");
            refresh();
        },
        -1);
}

void KxStopRefresh(std::int32_t& timer) {
    if (timer < 0) return;
    KxTimer::ClearTimer(timer);
    // With the tag reset, a second stop returns at once.
    timer = -1;
}
