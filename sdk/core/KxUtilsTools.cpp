// KxUtils: utilities (time stamp, unique id, exit, real-name popup, toast) and the hooks of the
// quick-game platforms.

#include <array>

#include "engine/base/clock.h"
#include "engine/base/log.h"
#include "engine/base/trace.h"
#include "engine/base/uuid.h"
#include "engine/input/input.h"
#include "engine/platform/handheld.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"
#include "engine/ui/text.h"
#include "sdk/core/KxAndroidVibrator.h"
#include "sdk/core/KxTimer.h"
#include "sdk/core/KxUtils.h"

#include "engine/base/uuid.h"
#include "sdk/core/PlatUtils.h"

std::int64_t KxUtils::ConvertDateTimeToLong() {
    return engine::clock::nowMs();
}

std::string KxUtils::agenerteUUID() {
    const engine::uuid::Bytes id = engine::uuid::random();
    constexpr std::array<char, 16> digits{'0', '1', '2', '3', '4', '5', '6', '7',
                                          '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
    std::string text;
    // Each of the 16 bytes gives two digits, high half first: 0xa7 >> 4 is 10, which picks 'a',
    // and 0xa7 & 0x0f is 7, so the byte becomes "a7".
    for (const unsigned char byte : id) {
        text += digits[byte >> 4];
        text += digits[byte & 0x0f];
    }
    return text;
}

void KxUtils::Vibrate(std::int64_t milliseconds) {
    if (PlatUtils::isAndroid()) KxAndroidVibrator::vibrate(milliseconds);
}

void KxUtils::PreserveAndroidPhoneVibrationPermission() {
    engine::vibrateHandheld();
}

void KxUtils::exitGame() {
    // The tool is missing until init() has accepted the configuration; the request is then ignored
    // without a log line.
    if (openAd && kxTool) kxTool->exitGame();
}

void KxUtils::showKxRealNameAuthPanel() {
    if (!openAd) return;
    if (!PlatUtils::isAndroid()) {
        showLog("当前平台不显示实名弹窗！", KxLogType::Info);
        return;
    }
    // Only a negative setting turns the popup off. A missing or unreadable one gives the default
    // 0, so the popup is shown.
    if (getConfigIntValue("kx_game_real_name", 0) < 0) {
        showLog("服务器配置不显示实名弹窗！", KxLogType::Info);
        return;
    }
    if (kxTool) kxTool->showKxRealNameAuthPanel();
}

void KxUtils::goMiniGame(const std::string& gameId) {
    // Only the log line is written; no jump takes place.
    showLog("跳转到小游戏 #gameId：" + gameId, KxLogType::Info);
}

std::string KxUtils::kyxSystemInfo() {
    return "";
}

void KxUtils::showLoadPageWechatInterstitialAd(const std::string& id,
                                               const std::function<void()>& closeAdOrLoadFailAction) {
    engine::log::info("showLoadPageWechatInterstitialAd: " + id);
    // No advert is loaded here, so the handler runs at once, inside this call, and a loading page
    // that waits for it can go on.
    if (closeAdOrLoadFailAction) closeAdOrLoadFailAction();
}

void KxUtils::FixedWeChatInputSystem() {}
void KxUtils::showKyxRewardVideo() {}
void KxUtils::showKyxBannerAd(const KxAdParame&) {}
void KxUtils::showKyxIntersititialAd(const KxAdParame&) {}
void KxUtils::hideKyxBannerAd() {}
void KxUtils::showKyxCustomAd(const KxAdParame&) {}
void KxUtils::hideKyxCustomAd(std::int32_t) {}

namespace {

// Widths are canvas units: a toast spans the UI root (70 % of it on a landscape screen).
engine::Node& addToast(engine::Node& uiPanel, const std::string& msg) {
    const engine::Vec2 canvas = engine::ui::rectSize(uiPanel);
    const engine::Input* input = uiPanel.scene().service<engine::Input>();
    const engine::Vec2 screen = input != nullptr ? input->screenSize() : engine::ui::kReferenceResolution;
    // With a canvas 1000 units wide, a 1920x1080 screen gives 700 and a 1080x1920 screen gives
    // 1000. A square screen counts as portrait. Without an input service the reference resolution
    // decides.
    const float width = screen.y < screen.x ? 0.7f * canvas.x : canvas.x;

    engine::Node& backing = uiPanel.addChild("KxToast");
    backing.addComponent<engine::ui::UiRect>().setSize({width, 80});
    // Translucent black: an alpha of 122 out of 255.
    backing.addComponent<engine::ui::Image>().setColour({0, 0, 0, 122.0f / 255.0f});
    backing.setLocalPosition({0, 0, 0});

    engine::Node& label = backing.addChild("Text");
    // The label takes the full canvas width whatever the backing has: on that landscape screen it
    // is 1000 units wide over a backing of 700.
    label.addComponent<engine::ui::UiRect>().setSize({canvas.x, 60});
    auto& text = label.addComponent<engine::ui::Text>();
    text.setText(msg);
    text.setFontSize(45);
    text.setColour({1, 1, 1, 1});
    text.setAlignment({engine::ui::HorizontalAlign::Center, engine::ui::VerticalAlign::Middle});
    return backing;
}

}  // namespace

// Each call adds a toast of its own at the same position, with its own timer, so two messages
// within three seconds lie on top of each other.
void KxUtils::showMsg(const std::string& msg) {
    if (!openAd) return;
    engine::Scene* scene = engine::Scene::current();
    engine::Node* uiPanel = scene != nullptr ? scene->find("UIPanel") : nullptr;
    if (uiPanel == nullptr) {
        engine::log::error("showMsg: 没有 UIPanel 节点，提示未显示：" + msg);
        return;
    }
    // A NodeRef and not a plain reference, because the node can be destroyed, for instance with
    // its scene, before the timer fires. The lambda keeps its own copy of the handle.
    const engine::NodeRef toast(addToast(*uiPanel, msg));
    engine::trace::record("panel", {{"panel", "KxToast"}, {"action", "open"}, {"text", msg}});
    KxTimer::SetTimeout(3, [toast] {
        // When the node has gone already there is nothing to destroy, and no "close" entry is
        // recorded to match the "open" one.
        if (!toast) return;
        toast->destroy();
        engine::trace::record("panel", {{"panel", "KxToast"}, {"action", "close"}});
    });
}
