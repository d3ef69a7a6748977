#include "game/ui/UnlockUIPanel.h"

#include "game/core/GameRoot_Taye.h"
#include "game/core/PlayerPrefsMgr.h"

namespace game {

void UnlockUIPanel::onStart() {
    BindClick(Find("But"), [this] { Accept(); });
    BindClick(Find("NO"), [this] { Decline(); });
}

void UnlockUIPanel::Accept() {
    Close();
    SwitchCourse(GameName::Marivo);
}

void UnlockUIPanel::Decline() {
    Close();
}

void UnlockUIPanel::onDestroy() {
    UIPanelBase::onDestroy();
    // The flag reaches the store with the next main screen's refresh, so a prompt still up when
    // the game ends comes again at the next start.
    PlayerPrefsMgr::Instance().IS_Tishi = false;
    if (!GoesWithTheUiRoot()) OpenUIPanel("MainUIPanel");
}

}  // namespace game
