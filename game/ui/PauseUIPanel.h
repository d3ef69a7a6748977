#pragma once
// The pause panel over the HUD: game time stops while it is open; it continues the run or goes
// back to the main screen.
#include "engine/scene/handles.h"
#include "game/ui/UIPanelBase.h"

namespace game {

class PauseUIPanel : public UIPanelBase {
public:
    engine::NodeRef GameUIPanel;
    engine::NodeRef BG;

    void onStart() override;
    void Btn_returnMain();
    void Btn_continueGame();

private:
    // Folds the dialog body away in 0.1 s, then runs `closed`.
    void FoldAway(std::function<void()> closed);
};

}  // namespace game
