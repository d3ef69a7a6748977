#include "sdk/ads/KxAdAgentDebug.h"

#include "sdk/ads/KxAdManager.h"
#include "sdk/ads/KxAdViews.h"
#include "sdk/core/KxTimer.h"
#include "sdk/core/KxUtils.h"

namespace {

void info(const std::string& message) {
    KxUtils::showLog(message, KxLogType::Info);
}

}  // namespace

void KxAdAgentDebug::init() {}

void KxAdAgentDebug::initAdConfig() {
    adConfigs.clear();
    const KxJson list = KxUtils::getConfigJsonArryValue("ad_location_configs");
    if (KxJsonTextIsEmpty(list)) return;
    adConfigs = KxReadAdLocationConfigs(list);
    const float n = KxUtils::getConfigFloatValue("interval_time_show_cp", -1);
    if (n > 0) {
        KxTimer::SetInterval(
            n,
            [] {
                info("定时调用插屏广告！");
                if (KxUtils::adManager)
                    KxUtils::adManager->showIntersititialAd(KxAdManager::TimedInterstitialLocation);
            },
            -1);
    }
}

void KxAdAgentDebug::showBannerAd(const KxAdParame& p) {
    const KxAdConfig config = KxAdConfigFor(adConfigs, p.location);
    info("当前位置服务器Banner的配置：" + config.ToString());
    if (!config.show_banner_ad) {
        info("当前位置不显示Banner！");
        hideBannerAd();
        return;
    }
    KxAdViews::createNativeBanner();
    if (refreshBannerTimer >= 0) KxTimer::ClearTimer(refreshBannerTimer);
    const std::int32_t t = KxUtils::getConfigIntValue("banner_refresh_time", -1);
    info("服务器Banner 配置：#refreshBannerTime:" + std::to_string(t));
    if (t > 0) {
        refreshBannerTimer = KxTimer::SetInterval(
            static_cast<float>(t),
            [t] {
                info("定时" + std::to_string(t) + "秒刷新Banner！");
                KxAdViews::createNativeBanner();
            },
            -1);
    }
}

void KxAdAgentDebug::hideBannerAd() {
    if (refreshBannerTimer >= 0) {
        KxTimer::ClearTimer(refreshBannerTimer);
        refreshBannerTimer = -1;
    }
    KxAdViews::destroyBanner();
}

void KxAdAgentDebug::showIntersititialAd(const KxAdParame& p) {
    const KxAdConfig config = KxAdConfigFor(adConfigs, p.location);
    info("当前位置服务器插屏的配置：" + config.ToString());
    if (!config.show_intersitial_ad) {
        info("当前位置不显示插屏！");
        return;
    }
    KxAdViews::createNativeIntersitial();
}

void KxAdAgentDebug::showIntersititialVideoAd() {}

void KxAdAgentDebug::showReardVideo(const std::optional<RewardVideoCallBack>& cb) {
    if (cb && cb->onSuccess) cb->onSuccess();
}

void KxAdAgentDebug::showNativeIcon(const KxAdParame& p) {
    KxAdViews::createNativeIcon(p);
    if (refreshIconTimer >= 0) KxTimer::ClearTimer(refreshIconTimer);
    std::int32_t t = KxUtils::getConfigIntValue("native_icon_refresh_time", 15);
    info("服务器原生悬浮ICON 配置：#icon_jump_native=" + std::to_string(t));
    if (t <= 3) {
        info("悬浮ICON必须大于3秒，当前默认为15秒刷新");
        t = 15;
    }
    refreshIconTimer = KxTimer::SetInterval(
        static_cast<float>(t),
        [t, p] {
            info("定时" + std::to_string(t) + "秒刷新ICON！");
            KxAdViews::createNativeIcon(p);
        },
        -1);
}

void KxAdAgentDebug::hideNativeIcon() {
    if (refreshIconTimer >= 0) {
        KxTimer::ClearTimer(refreshIconTimer);
        refreshIconTimer = -1;
    }
    KxAdViews::destroyNativeIcon();
}

void KxAdAgentDebug::showCustomAd(const KxAdParame&) {}

void KxAdAgentDebug::hideCustomAd(std::int32_t) {}
