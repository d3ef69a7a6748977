/*
 * Builds the hub's view from the profile and hands over to whichever screen the player picks.
 * onCreate shows the SDK widgets, may hand over at once to a notice, binds the buttons and calls
 * Start_Root_, which reads the active course, fills the level, key and coin displays and saves the
 * profile. Start_Root_ runs again after a course switch, so what it does must bear repetition.
 * onUpdate watches for a held pointer off the UI and starts the run, with Common::isGame as the
 * latch between screen and run.
 */
#include "game/ui/MainUIPanel.h"

#include "engine/anim/tween_targets.h"
#include "engine/input/input.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "game/core/Common.h"
#include "game/core/EventMgr.h"
#include "game/core/EventName.h"
#include "game/core/GameRoot_Taye.h"
#include "game/core/LoadMgr.h"
#include "game/core/PlayerPrefsMgr.h"
#include "game/core/PlayerPrefs_Stor.h"
#include "game/ui/AddCoinUIPanel.h"
#include "sdk/ads/KxAdManager.h"
#include "sdk/core/KxUtils.h"

namespace game {
namespace {

constexpr size_t kLevelJumpApply = 9;
constexpr size_t kLevelJumpUp = 10;
constexpr size_t kLevelJumpDown = 11;

}  // namespace

void MainUIPanel::onCreate() {
    // At the end of the frame: the screen this one replaces (the loading screen, the result
    // screen) is destroyed then, and its images go with it.
    scene().resources().releaseUnusedAtFrameEnd();
    const engine::NodeRef uiRoot(scene().find("UIPanel"));
    KxUtils::showMoreGamesWidget(KxAdParame(uiRoot, 100, 500, -1, -1, 0.8f));
    KxUtils::showPrivacyWidget(KxAdParame(uiRoot, -1, -1, 0, 500));
    if (KxAdManager* ads = AdManager()) ads->showBannerAd(KxAdLocation::Home);

    PlayerPrefsMgr& profile = PlayerPrefsMgr::Instance();
    // The notice is due on the first level past the unlock level, while IS_Tishi is set. Handing
    // over does not leave onCreate: the rest still runs on a panel that is about to go, which is
    // why onUpdate tests destroyRequested.
    if (profile.GamePass == GameRoot_Taye::Unlocklevel + 1 && profile.IS_Tishi) HandOver("UnlockUIPanel");
    if (profile.GamePass_Water == 16 && GameRoot_Taye::Is(GameName::Marivo) && profile.IS_TishiMax) {
        // Cleared before the hand-over, and saved by Start_Root_ below, so returning here at level
        // 16 does not raise the tip again.
        profile.IS_TishiMax = false;
        HandOver("TipsMaxPassUIPanel");
    }
    // Re-arms onUpdate, which refuses to start a run while this is true.
    Common::isGame = false;

    BindClick(Find("Set_But"), [this] { _Set_But(); });
    BindClick(Find("SkyBoxSkin_But/#0"), [this] { _SkyBoxSkin_But(); });
    BindClick(Find("PlayerSkin_But/#0"), [this] { _PlayerSkin_But(); });
    BindClick(Find("Turntable_But/#0"), [this] { _Turntable_But(); });
    BindClick(Find("Pattern_But/#2"), [this] { _Pattern_But(); });

    if (engine::Node* pattern = Find("Pattern_But")) {
        if (profile.GamePass > GameRoot_Taye::Unlocklevel) {
            SetActive(pattern->child(0), false);
            SetActive(pattern->child(1), false);
        } else {
            SetText(pattern->child(1), "#0", std::to_string(GameRoot_Taye::Unlocklevel));
        }
    }

    Start_Root_();
    if (profile.GamePass == 1) profile.MarkMilestone(profile.enterGame, "enterGame", "进入游戏");

    // The hint breathes so the idle screen invites a touch.
    if (engine::Node* hint = Find("Hint"))
        engine::tween::scale(*hint, 1.06f, 0.8f).setLoops(-1, engine::LoopType::Yoyo);
}

void MainUIPanel::Start_Root_() {
    PlayerPrefsMgr& profile = PlayerPrefsMgr::Instance();
    Root_Pass = Find("Root_Pass");
    Root_Key = Find("Root_Key");
    Money = Find("Money");
    SetText(Money.get(), "Text", std::to_string(profile.Money));
    // A second BindClick on the same button would add another handler, and one tap would then ask
    // for the grant twice; the flag keeps it to one binding across repeated calls.
    if (!addMoneyBound_ && Money) {
        BindClick(Money->find("AddMoney"), [this] { AddMoney(); });
        addMoneyBound_ = true;
    }

    engine::Node* pattern = Find("Pattern_But");
    PatternAnimation = engine::Ref<engine::ui::UiAnimator>(
        pattern ? pattern->getComponent<engine::ui::UiAnimator>() : nullptr);
    if (GameRoot_Taye::Is(GameName::Altrix)) {
        GamePoss = profile.GamePass;
        if (PatternAnimation) PatternAnimation->play("animation2", 0, true);
        SetActive(Root_Key.get(), true);
    } else if (GameRoot_Taye::Is(GameName::Marivo)) {
        GamePoss = profile.GamePass_Water;
        if (PatternAnimation) PatternAnimation->play("animation", 0, true);
        SetActive(Root_Key.get(), false);
    }
    ShowLevels();

    if (!KxUtils::openAd) ssss();
    profile.SaveGame_Data();
    PlayerPrefs_Stor::Checkpoint();
}

void MainUIPanel::ShowLevels() {
    const PlayerPrefsMgr& profile = PlayerPrefsMgr::Instance();
    for (int i = 0; i < 3; ++i) {
        if (Root_Key) SetActive(Root_Key->find("#" + std::to_string(i) + "/#0"), i < profile.GameKey);
        // The labels sit at children 1 to 3: with GamePoss at 7 they read 7, 8 and 9. Child 0 is
        // hidden at level 1.
        if (Root_Pass)
            SetText(Root_Pass->child(static_cast<size_t>(i) + 1), "#0", std::to_string(GamePoss + i));
    }
    if (Root_Pass) SetActive(Root_Pass->child(0), GamePoss != 1);
}

bool MainUIPanel::IsPointerOverUiElement(engine::Vec2 mousePosition) const {
    const auto* ui = scene().service<engine::ui::UiSystem>();
    return ui && !ui->hitTest(mousePosition).empty();
}

void MainUIPanel::onUpdate() {
    // A screen that handed over at its creation is gone at the end of this frame.
    if (node().destroyRequested()) return;
    const auto* input = scene().service<engine::Input>();
    if (!input || !input->pointerHeld()) return;
    if (IsPointerOverUiElement(input->pointerPosition())) return;
    if (Common::isGame) return;
    // Set before the reset and the HUD, because the pointer stays held over many frames and a
    // later one must not start the run again.
    Common::isGame = true;

    EventMgr::Instance().Emit(EventName::addLevelReset);
    PlayerPrefsMgr& profile = PlayerPrefsMgr::Instance();
    if (profile.GamePass == 1)
        profile.MarkMilestone(profile.enterPass_1, "enterPass_1", "玩家点击,进入第一关");
    if (profile.GamePass == 2)
        profile.MarkMilestone(profile.enterPass_2, "enterPass_2", "玩家点击,进入第二关");
    OpenInGameHud();
}

void MainUIPanel::OpenInGameHud() {
    if (engine::Node* hud = HandOver("GameUIPanel")) hud->setName("GameUIPanel");
}

void MainUIPanel::AddMoney() {
    PlayClick();
    if (auto* grant = HandOverTo<AddCoinUIPanel>("AddCoinUIPanel")) grant->StartInfo("MainUIPanel", 1);
}

void MainUIPanel::_Set_But() {
    PlayClick();
    HandOver("SetUIPanel");
}

void MainUIPanel::_SkyBoxSkin_But() {
    PlayClick();
    OpenShop(EventName::updateSkyBox, EventName::value_OpenSky, "SkyBoxSkinUIPanel");
}

void MainUIPanel::_PlayerSkin_But() {
    PlayClick();
    OpenShop(EventName::updateBall, EventName::value_OpenBall, "BallSkinUIPanel");
}

void MainUIPanel::OpenShop(const char* previewEvent, const char* openValue, const char* shop) {
    // The preview starts only for a shop that opens: a main screen that stays keeps its view.
    if (!CanOpen("ShopSkinUIPanel", shop)) return;
    // This panel closes first, then the preview event goes out, then the shop opens. The payload
    // is built as a std::string so that a listener asking the value for a string finds one.
    Close();
    EventMgr::Instance().Emit(previewEvent, std::string(openValue));
    OpenUIPanel("ShopSkinUIPanel", shop);
}

void MainUIPanel::_Turntable_But() {
    PlayClick();
    HandOver("TurntableUIPanel");
}

void MainUIPanel::_Pattern_But() {
    PlayClick();
    // The unlock level itself still counts as locked: if it were 5, level 5 would open the pattern
    // screen and level 6 would switch course.
    if (PlayerPrefsMgr::Instance().GamePass <= GameRoot_Taye::Unlocklevel) {
        HandOver("PatternUIPanel");
        return;
    }
    if (GameRoot_Taye::Is(GameName::Altrix))
        SwitchCourse(GameName::Marivo);
    else if (GameRoot_Taye::Is(GameName::Marivo))
        SwitchCourse(GameName::Altrix);
    else if (engine::Node* root = GameRoot_Taye::GameRoot.get())
        root->destroy();
    // The panel stays open across a switch, so its numbers, animation and key row are read afresh
    // for the new course.
    Start_Root_();
}

void MainUIPanel::ssss() {
    PlayerPrefsMgr& profile = PlayerPrefsMgr::Instance();
    if (GameRoot_Taye::Is(GameName::Altrix)) Levels = profile.GamePass;
    if (GameRoot_Taye::Is(GameName::Marivo)) Levels = profile.GamePass_Water;
    engine::Node* apply = node().child(kLevelJumpApply);
    engine::Node* up = node().child(kLevelJumpUp);
    engine::Node* down = node().child(kLevelJumpDown);
    if (!apply || !up || !down) return;
    for (engine::Node* control : {apply, up, down}) control->setActive(true);
    auto showLevels = [this] { SetText(Find("Button"), "#0", "载入" + std::to_string(Levels)); };
    showLevels();

    auto rebind = [](engine::Node* control, std::function<void()> handler) {
        // Start_Root_ may run this again on the same buttons. Old handlers are taken off first, or
        // after one course switch a tap on up would raise Levels by two.
        if (auto* button = control->getComponent<engine::ui::Button>()) button->removeAllOnClick();
        BindClick(control, std::move(handler));
    };
    rebind(up, [this, showLevels] {
        ++Levels;
        showLevels();
    });
    rebind(down, [this, showLevels] {
        --Levels;
        showLevels();
    });
    rebind(apply, [this] {
        PlayerPrefsMgr& prefs = PlayerPrefsMgr::Instance();
        if (GameRoot_Taye::Is(GameName::Altrix)) {
            // The chosen level goes into the profile before the course root is destroyed and the
            // loading screen opens, so that what is loaded next can read it.
            prefs.GamePass = Levels;
            if (engine::Node* root = scene().find("GameRoot(Clone)")) root->destroy();
        } else if (GameRoot_Taye::Is(GameName::Marivo)) {
            prefs.GamePass_Water = Levels;
            if (engine::Node* root = scene().find("GameRoot_Water(Clone)")) root->destroy();
        }
        HandOver("LoadingUIPanel");
    });
}

void MainUIPanel::onDestroy() {
    // Pairs with the two widget calls in onCreate, which placed the widgets against the UI root
    // rather than this panel.
    KxUtils::hidePrivacyWidget();
    KxUtils::hideMoreGamesWidget();
    UIPanelBase::onDestroy();
}

}  // namespace game
