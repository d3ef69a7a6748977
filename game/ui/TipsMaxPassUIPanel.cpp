/*
 * Clears the `IS_TishiMax` flag, makes Altrix the current course and only then replaces the notice
 * with the main screen.
 */
#include "game/ui/TipsMaxPassUIPanel.h"

#include "game/core/GameRoot_Taye.h"
#include "game/core/PlayerPrefsMgr.h"

namespace game {

void TipsMaxPassUIPanel::onStart() {
    BindClick(Find("#0/#0"), [this] { BackToSky(); });
}

void TipsMaxPassUIPanel::BackToSky() {
    PlayerPrefsMgr::Instance().IS_TishiMax = false;
    SwitchCourse(GameName::Altrix);
    HandOver("MainUIPanel");
}

}  // namespace game
