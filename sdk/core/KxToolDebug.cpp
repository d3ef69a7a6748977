/*
 * Off Android, start-up hangs on a login function kept in a static slot, which has to be bound
 * before init reads it. The login gets a callback that logs the outcome and then tells KxUtils the
 * SDK is ready. The remaining operations write a log line, answer with fixed text or do nothing.
 */
#include "sdk/core/KxToolDebug.h"

#include "engine/base/log.h"
#include "sdk/core/KxUtils.h"

KxToolDebug::Login KxToolDebug::login_;

void KxToolDebug::setLogin(Login login) {
    login_ = std::move(login);
}

void KxToolDebug::init(const KxJson&) {
    const LoginCallBack answered = [](bool success, const std::string&) {
        if (success) {
            KxUtils::showLog("测试模式拉取配置成功", KxLogType::Info);
        } else {
            KxUtils::showLog("测试模式拉取配置失败", KxLogType::Error);
        }
        // Sent on failure too, since handlers queued in KxUtils wait for this call. The test
        // covers an answer that comes after KxUtils::reset() has dropped the facade.
        if (KxUtils::instance) KxUtils::instance->emitServerInit();
    };
    if (!login_) {
        engine::log::error("KxToolDebug: no analytics login is bound; the login counts as failed");
        answered(false, "");
        return;
    }
    login_(answered);
}

void KxToolDebug::jumpMoreGame() {
    KxUtils::showLog("点击了更多游戏挂件", KxLogType::Info);
}

void KxToolDebug::jumpPravicy() {
    KxUtils::showLog("点击了隐私协议挂件", KxLogType::Info);
}

void KxToolDebug::exitGame() {
    KxUtils::showLog("调用退出游戏功能", KxLogType::Info);
}

void KxToolDebug::vibrate(VibrateType vibrateType) {
    KxUtils::showLog(vibrateType == VibrateType::Short ? "调用了短震动" : "调用了长震动", KxLogType::Info);
}

void KxToolDebug::getDeviceInfo(const KxJson&, KxDeviceInfoCallBack callBack) {
    // Reports success with a fixed text; no device is queried.
    if (callBack) callBack(true, "微信获取设备信息完成");
}

void KxToolDebug::showKxRealNameAuthPanel() {}

void KxToolDebug::ReportLevel(const std::string& levelStatus, int level) {
    KxUtils::showLog(
        "关卡上报：#levelStatus=" + levelStatus + " #level=" + std::to_string(level) + "，成功！",
        KxLogType::Info);
}

void KxToolDebug::sendEvent(const std::string&) {}
