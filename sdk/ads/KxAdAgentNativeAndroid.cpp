/*
 * Turns advert requests into static Java calls through one shared bridge. init probes the class
 * and creates the bridge only when it is found; callNative drops its call while there is none.
 * Banner and interstitial requests first pass the switch of their location, and banner and icon
 * requests then start a timer that repeats the native call. The bridge and the repeated calls are
 * static, so the timer callbacks capture plain values and not the agent.
 */
#include "sdk/ads/KxAdAgentNativeAndroid.h"

#include "engine/base/log.h"
#include "engine/base/trace.h"
#include "engine/platform/jni_text.h"
#include "sdk/ads/KxAdAgentTimers.h"
#include "sdk/ads/KxAdLog.h"
#include "sdk/core/AndroidJavaClassHelper.h"
#include "sdk/core/KxConstant.h"
#include "sdk/core/KxUtils.h"

std::unique_ptr<engine::NativeBridge> KxAdAgentNativeAndroid::androidJavaClass;

namespace {

using kxads::info;

nlohmann::ordered_json traceArgs(const std::vector<engine::NativeArg>& args) {
    auto list = nlohmann::ordered_json::array();
    for (const engine::NativeArg& arg : args)
        std::visit([&list](const auto& value) { list.push_back(value); }, arg);
    return list;
}

// Why the native class cannot be reached, or nothing when it can.
std::optional<std::string> classProblem(const engine::JniEnvSource& envSource) {
    // A JNIEnv belongs to one thread, so it is asked for here rather than kept.
    JNIEnv* env = envSource ? envSource() : nullptr;
    if (env == nullptr) return "没有可用的 Java 虚拟机";
    std::string path = KxConstant::JniClassName;
    // FindClass wants slashes: "a.b.C" becomes "a/b/C".
    std::replace(path.begin(), path.end(), '.', '/');
    jclass cls = env->FindClass(path.c_str());
    if (cls == nullptr) return engine::jni::takeException(env).value_or("类不存在");
    // The probe only asks whether the class exists, so its local reference is released at once
    // rather than held until control returns to Java.
    env->DeleteLocalRef(cls);
    return std::nullopt;
}

}  // namespace

void KxAdAgentNativeAndroid::init() {
    // Dropped before the probe, so an init that fails leaves no bridge from an earlier one.
    androidJavaClass.reset();
    const engine::JniEnvSource& envSource = AndroidJavaClassHelper::envSource();
    if (const auto problem = classProblem(envSource)) {
        info("erro JNI类没有找到！ #msg=" + *problem);
        return;
    }
    androidJavaClass = std::make_unique<engine::NativeBridge>(envSource);
    androidJavaClass->setCallObserver([](std::string_view method,
                                         const std::vector<engine::NativeArg>& args) {
        engine::trace::record(
            "native", {{"class", KxConstant::JniClassName}, {"method", method}, {"args", traceArgs(args)}});
    });
}

void KxAdAgentNativeAndroid::callNative(std::string_view method, const std::vector<engine::NativeArg>& args) {
    if (!androidJavaClass) return;
    if (!androidJavaClass->callStatic(KxConstant::JniClassName, method, args))
        engine::log::error("JNI Call Error");
}

void KxAdAgentNativeAndroid::initAdConfig() {
    adConfigs.clear();
    const KxJson list = KxUtils::getConfigJsonArryValue("ad_location_configs");
    engine::log::info("ad_location_configs:" + KxUtils::getConfigStrValue("ad_location_configs", "no value"));
    if (!KxJsonTextIsEmpty(list)) adConfigs = KxReadAdLocationConfigs(list);
    KxStartTimedInterstitial(static_cast<float>(KxUtils::getConfigIntValue("interval_time_show_cp", -1)));
}

void KxAdAgentNativeAndroid::showBannerAd(const KxAdParame& p) {
    if (!KxBannerAllowedAt(adConfigs, p.location)) {
        // A refused location also takes down the banner of the previous one and ends its refresh.
        hideBannerAd();
        return;
    }
    // The first request is built with false, the timer's repeats with true.
    showBannerTimerTask(p.location, false);
    KxRestartBannerRefresh(refreshBannerTimer, "#refreshBannerTime",
                           [location = p.location] { showBannerTimerTask(location, true); });
}

void KxAdAgentNativeAndroid::showBannerTimerTask(std::int32_t location, bool isTimerRefresh) {
    callNative("showBanner", {KxAdParame(location, isTimerRefresh).toJson().dump()});
}

void KxAdAgentNativeAndroid::hideBannerAd() {
    KxStopRefresh(refreshBannerTimer);
    callNative("hideBanner", {std::string()});
}

void KxAdAgentNativeAndroid::showIntersititialAd(const KxAdParame& p) {
    // Only the switch uses the location; the native call carries none.
    if (KxInterstitialAllowedAt(adConfigs, p.location)) callNative("showInterstitial");
}

void KxAdAgentNativeAndroid::showIntersititialVideoAd() {
    callNative("showFullScreenVideo");
}

void KxAdAgentNativeAndroid::showReardVideo(const std::optional<RewardVideoCallBack>&) {
    // The result comes back later as the native message "rewardVideoAdCallBack".
    callNative("showVideo");
}

void KxAdAgentNativeAndroid::showNativeIcon(const KxAdParame& p) {
    KxAdParame placed = p;
    placed.winSizeWidth = KxScreenWidth();
    placed.winSizeHeight = KxScreenHeight();
    // The parent is cleared in the copy before it is serialised; the caller's request stays as it
    // was.
    placed.parent.reset();
    // Built once and captured as text, so each refresh repeats the same screen size and placement.
    const std::string json = placed.toJson().dump();
    callNative("showNativeIcon", {json});
    KxRestartIconRefresh(refreshIconTimer,
                         "#native_icon_refresh_time=", [json] { callNative("showNativeIcon", {json}); });
}

void KxAdAgentNativeAndroid::hideNativeIcon() {
    KxStopRefresh(refreshIconTimer);
    callNative("hideNativeIcon");
}

void KxAdAgentNativeAndroid::showCustomAd(const KxAdParame&) {}

void KxAdAgentNativeAndroid::hideCustomAd(std::int32_t) {}
