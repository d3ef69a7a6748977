#include "game/core/LoadingUIPanel.h"

#include <algorithm>
#include <charconv>

#include "engine/base/log.h"
#include "engine/base/trace.h"
#include "engine/scene/scene.h"
#include "game/core/Counts.h"
#include "game/core/GameRoot_Taye.h"
#include "game/core/LoadMgr.h"
#include "sdk/core/KxUtils.h"

namespace game {

namespace {

// The root template the start builds for the running course; none for a name without a course.
const char* RootTemplate() {
    if (!GameRoot_Taye::NowGameName || GameRoot_Taye::Is(GameName::Altrix)) return "GameRoot";
    if (GameRoot_Taye::Is(GameName::Marivo)) return "GameRoot_Water";
    return nullptr;
}

}  // namespace

void LoadingUIPanel::onCreate() {
    engine::trace::record("panel", {{"action", "open"}, {"name", "LoadingUIPanel"}});
    KxUtils::LaunchAdCompent();
    // Read and parsed while the bar fills: the frame that builds the root is full enough.
    if (const char* root = RootTemplate()) scene().resources().prefetchJson(root);
    engine::Node* holder = node().child(0);
    engine::Node* bar = holder ? holder->child(1) : nullptr;
    engine::Node* label = holder ? holder->child(2) : nullptr;
    Loading = engine::Ref<engine::ui::Image>(bar ? bar->getComponent<engine::ui::Image>() : nullptr);
    _Text = engine::Ref<engine::ui::Text>(label ? label->getComponent<engine::ui::Text>() : nullptr);
    if (_Text) _Text->setText("0%");
    if (Loading) Loading->setFillAmount(0);
    _int = 0;
    iSgame = false;
}

void LoadingUIPanel::onUpdate() {
    _float += time().deltaTime * 0.5f;
    if (_float >= 1) {
        _float = 1;
        _int = 100;
        iSgame = true;
    } else {
        _int = static_cast<int>(_float * 100);
    }
    if (Loading) Loading->setFillAmount(_float);
    if (_Text) _Text->setText(std::to_string(_int) + "%");
    if (LoadABMgr::Instance().IsLoadingOver && LoadMgr::Instance().IsLoadOver && iSgame) PlayeGame();
}

void LoadingUIPanel::onDestroy() {
    engine::trace::record("panel", {{"action", "close"}, {"name", "LoadingUIPanel"}});
}

int ConfigInt(const char* key, const char* def) {
    const std::string text = KxUtils::getConfigStrValue(key, def);
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc{} && end == text.data() + text.size()) return value;
    engine::log::error(std::string("配置 ") + key + " 不是整数: " + text + ", 使用默认值 " + def);
    return std::stoi(def);
}

engine::Node* BuildGameRoot(engine::Scene& scene, const char* templateName, const char* controller) {
    engine::Node* root = scene.instantiate(templateName);
    if (!root) return nullptr;
    if (!engine::ComponentRegistry::shared().addTo(*root, controller))
        engine::log::error(std::string("no controller ") + controller + " for " + templateName);
    return root;
}

engine::Node* OpenPanel(engine::Scene& scene, const std::string& templatePath, const char* behaviour) {
    engine::Node* uiRoot = scene.find("UIPanel");
    engine::Node* panel = scene.instantiate(templatePath, uiRoot);
    if (!panel) return nullptr;
    engine::ComponentRegistry::shared().addTo(*panel, behaviour);
    // The loading screen records its own opening: the start scene holds one that no call opens.
    if (!panel->getComponent<LoadingUIPanel>())
        engine::trace::record("panel", {{"action", "open"}, {"name", behaviour}});
    return panel;
}

void LoadingUIPanel::PlayeGame() {
    if (isAskingPrivacy) return;
    GameRoot_Taye::Unlocklevel = std::clamp(ConfigInt("Unlocklevel", "10"), 0, kMaxLevel);
    GameRoot_Taye::StartLevel = LevelNumber(ConfigInt("StartLevel", "1"));
    // Closed-ad builds carry no agreement panel to ask with.
    if (!KxUtils::openAd) {
        StartCourse();
        return;
    }
    isAskingPrivacy = true;
    KxUtils::registerPrivacyPanelCloseEvent([self = engine::Ref<LoadingUIPanel>(this)] {
        if (self) self->StartCourse();
    });
    if (isCourseStarted) return;  // the consent was stored by an earlier run
    KxUtils::showPrivacyPanel(false);
    if (!isCourseStarted && !KxUtils::privacyPanel) {
        // The panel could not be shown (logged): the game must not stay on its loading screen.
        engine::log::error("隐私协议弹窗无法显示，游戏不询问同意直接开始");
        KxUtils::emitPrivacyEvent();
    }
}

void LoadingUIPanel::StartCourse() {
    if (isCourseStarted) return;
    isCourseStarted = true;
    node().destroy();
    engine::Scene& scene = node().scene();
    bool rootNeeded = true;
    if (!GameRoot_Taye::NowGameName || GameRoot_Taye::Is(GameName::Altrix)) {
        GameRoot_Taye::GameRoot = BuildGameRoot(scene, "GameRoot", "Game_Scene");
        GameRoot_Taye::NowGameName = GameName::Altrix;
    } else if (GameRoot_Taye::Is(GameName::Marivo)) {
        GameRoot_Taye::GameRoot = BuildGameRoot(scene, "GameRoot_Water", "Game_Scene_Water");
    } else {
        rootNeeded = false;
    }
    const engine::Node* mainScreen =
        OpenPanel(scene, LoadMgr::Instance().game_UIPanel.MainUIPanel, "MainUIPanel");
    if ((rootNeeded && !GameRoot_Taye::GameRoot) || !mainScreen) {
        // The broken file has been named by the line that failed to load it.
        engine::log::error("游戏无法开始：游戏根节点或主界面无法创建，运行结束");
        GameRoot_Taye::StartFailed = true;
    }
}

}  // namespace game
