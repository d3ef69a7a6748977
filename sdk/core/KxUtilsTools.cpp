// KxUtils: utilities (time stamp, unique id, exit, real-name popup, toast) and the hooks of the
// quick-game platforms.
#include <uuid/uuid.h>

#include <array>

#include "engine/base/clock.h"
#include "engine/base/log.h"
#include "engine/base/trace.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "sdk/core/KxAndroidVibrator.h"
#include "sdk/core/KxTimer.h"
#include "sdk/core/KxUtils.h"
#include "sdk/core/PlatUtils.h"

std::int64_t KxUtils::ConvertDateTimeToLong() {
    return engine::clock::nowMs();
}

std::string KxUtils::agenerteUUID() {
    uuid_t id;
    uuid_generate_random(id);
    constexpr std::array<char, 16> digits{'0', '1', '2', '3', '4', '5', '6', '7',
                                          '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
    std::string text;
    for (const unsigned char byte : id) {
        text += digits[byte >> 4];
        text += digits[byte & 0x0f];
    }
    return text;
}

void KxUtils::Vibrate(std::int64_t milliseconds) {
    if (PlatUtils::isAndroid()) KxAndroidVibrator::vibrate(milliseconds);
}

void KxUtils::exitGame() {
    if (openAd && kxTool) kxTool->exitGame();
}

void KxUtils::showKxRealNameAuthPanel() {
    if (!openAd) return;
    if (!PlatUtils::isAndroid()) {
        showLog("当前平台不显示实名弹窗！", KxLogType::Info);
        return;
    }
    if (getConfigIntValue("kx_game_real_name", 0) < 0) {
        showLog("服务器配置不显示实名弹窗！", KxLogType::Info);
        return;
    }
    if (kxTool) kxTool->showKxRealNameAuthPanel();
}

void KxUtils::goMiniGame(const std::string& gameId) {
    showLog("跳转到小游戏 #gameId：" + gameId, KxLogType::Info);
}

std::string KxUtils::kyxSystemInfo() {
    return "";
}

void KxUtils::showLoadPageWechatInterstitialAd(const std::string& id,
                                               const std::function<void()>& closeAdOrLoadFailAction) {
    engine::log::info("showLoadPageWechatInterstitialAd: " + id);
    if (closeAdOrLoadFailAction) closeAdOrLoadFailAction();
}

void KxUtils::FixedWeChatInputSystem() {}
void KxUtils::showKyxRewardVideo() {}
void KxUtils::showKyxBannerAd(const KxAdParame&) {}
void KxUtils::showKyxIntersititialAd(const KxAdParame&) {}
void KxUtils::hideKyxBannerAd() {}
void KxUtils::showKyxCustomAd(const KxAdParame&) {}
void KxUtils::hideKyxCustomAd(std::int32_t) {}

// The toast's nodes and lifetime. Its look (translucent black backing, white centred text) is
// drawn by the UI widgets once they are attached; the trace shows it opening and closing.
void KxUtils::showMsg(const std::string& msg) {
    if (!openAd) return;
    engine::Scene* scene = engine::Scene::current();
    engine::Node* uiPanel = scene != nullptr ? scene->find("UIPanel") : nullptr;
    if (uiPanel == nullptr) {
        engine::log::error("showMsg: 没有 UIPanel 节点，提示未显示：" + msg);
        return;
    }
    engine::Node& backing = uiPanel->addChild("KxToast");
    backing.setLocalPosition({0, 0, 0});
    backing.addChild("Text");
    engine::log::info("showMsg: " + msg);
    engine::trace::record("panel", {{"panel", "KxToast"}, {"action", "open"}, {"text", msg}});
    const engine::NodeRef toast(backing);
    KxTimer::SetTimeout(3, [toast] {
        if (!toast) return;
        toast->destroy();
        engine::trace::record("panel", {{"panel", "KxToast"}, {"action", "close"}});
    });
}
