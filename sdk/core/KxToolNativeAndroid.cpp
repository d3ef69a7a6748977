/*
 * Turns game requests into static Java calls made by method name, with a log line before each
 * call. The names and the argument order are a contract with the Java side, so a change here needs
 * the same change there. Readiness is announced from init itself, while KxUtils::init() is still
 * running.
 */
#include "sdk/core/KxToolNativeAndroid.h"

#include <cstdint>
#include <exception>

#include "sdk/core/AndroidJavaClassHelper.h"
#include "sdk/core/KxUtils.h"

using namespace std::string_literals;

void KxToolNativeAndroid::init(const KxJson&) {
    try {
        // Queued handlers run inside this call, so a std::exception thrown by one of them ends in
        // the catch below. The ready flag is already set by then, but the handlers after the
        // throwing one do not run.
        if (KxUtils::instance) KxUtils::instance->emitServerInit();
    } catch (const std::exception& failure) {
        KxUtils::showLog("erro 初始化安卓端工具类异常！ #msg="s + failure.what(), KxLogType::Info);
    }
}

void KxToolNativeAndroid::jumpMoreGame() {
    KxUtils::showLog("点击了更多游戏挂件", KxLogType::Info);
    AndroidJavaClassHelper::CallStatic("showNativeMoreGame");
}

void KxToolNativeAndroid::jumpPravicy() {
    KxUtils::showLog("点击了隐私协议挂件", KxLogType::Info);
    AndroidJavaClassHelper::CallStatic("showPrivacyAgreement");
}

void KxToolNativeAndroid::exitGame() {
    KxUtils::showLog("调用退出游戏功能", KxLogType::Info);
    AndroidJavaClassHelper::CallStatic("gameExit");
}

void KxToolNativeAndroid::vibrate(VibrateType vibrateType) {
    if (vibrateType == VibrateType::Short) {
        KxUtils::showLog("调用了短震动", KxLogType::Info);
        AndroidJavaClassHelper::CallStatic("vibrateShort");
    } else {
        KxUtils::showLog("调用了长震动", KxLogType::Info);
        AndroidJavaClassHelper::CallStatic("vibrateLong");
    }
}

void KxToolNativeAndroid::getDeviceInfo(const KxJson&, KxDeviceInfoCallBack) {}

void KxToolNativeAndroid::showKxRealNameAuthPanel() {
    KxUtils::showLog("调用原生实名制认证弹窗", KxLogType::Info);
    AndroidJavaClassHelper::CallStatic("showRealNameAuthPanel", {""s});
}

void KxToolNativeAndroid::ReportLevel(const std::string& levelStatus, int level) {
    KxUtils::showLog("关卡上报：#levelStatus=" + levelStatus + " #level=" + std::to_string(level),
                     KxLogType::Info);
    // The level goes first, as a 32-bit integer, then the status: the reverse of this method's own
    // parameters.
    AndroidJavaClassHelper::CallStatic("eventLevel", {std::int32_t{level}, levelStatus});
}

void KxToolNativeAndroid::sendEvent(const std::string&) {}
