/*
 * Holds the run still through two pieces of shared state, `Common::isGame` and the scene's time
 * scale, from `onStart` until a button lifts the pause. On the way out the time scale goes back to
 * 1 before the dialog folds, and the panel closes in the fold's callback. Continuing also raises
 * `isGame`, whereas returning to the main screen leaves it false.
 */
#include "game/ui/PauseUIPanel.h"

#include "engine/anim/tween_targets.h"
#include "engine/scene/scene.h"
#include "game/core/Analytics.h"
#include "game/core/AudionSoundMgr.h"
#include "game/core/Common.h"
#include "game/core/EventMgr.h"
#include "game/core/EventName.h"
#include "game/core/PlayerPrefsMgr.h"

namespace game {

void PauseUIPanel::onStart() {
    BG = Find("BG");
    BindClick(Find("BG/Btn_ReturnMain"), [this] { Btn_returnMain(); });
    BindClick(Find("BG/Btn_ContinueGame"), [this] { Btn_continueGame(); });
    // A HUD reference set beforehand is kept; otherwise it is looked up by node name.
    if (!GameUIPanel) GameUIPanel = scene().find("GameUIPanel");

    Common::isGame = false;
    scene().setTimeScale(0);
    AudionSoundMgr::Instance().stop_all_sounds();

    ShowSkinAdverts("PauseUIPanel");
    if (PlayerPrefsMgr::Instance().GamePass == 1) Analytics::EventWithName("暂停");
}

void PauseUIPanel::FoldAway(std::function<void()> closed) {
    // With no body to fold, `closed` still runs, at once, so the panel does not stay open.
    if (!BG) return closed();
    engine::Vec3 folded = BG->localScale();
    folded.y = 0;
    engine::tween::scale(*BG, folded, 0.1f).onComplete(std::move(closed));
}

void PauseUIPanel::Btn_returnMain() {
    // A main screen that cannot open leaves the run paused under this panel.
    if (!CanOpen("MainUIPanel", "MainUIPanel")) return;
    scene().setTimeScale(1);
    Common::isGame = false;
    PlayClick();
    OpenUIPanel("MainUIPanel");
    EventMgr::Instance().Emit(EventName::gameRestarte);
    FoldAway([this] {
        Close();
        // The HUD goes after the fold, and the reference may already be empty by then.
        if (engine::Node* hud = GameUIPanel.get()) hud->destroy();
    });
    if (PlayerPrefsMgr::Instance().GamePass == 1) Analytics::EventWithName("放回主页");
}

void PauseUIPanel::Btn_continueGame() {
    PlayClick();
    Common::isGame = true;
    scene().setTimeScale(1);
    FoldAway([this] { Close(); });
    if (PlayerPrefsMgr::Instance().GamePass == 1) Analytics::EventWithName("继续游戏");
}

}  // namespace game
