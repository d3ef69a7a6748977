#pragma once
// The notice shown when the player tries to switch to the water course too early: it names the
// sky level to pass and leads back to the main screen.
#include "game/ui/UIPanelBase.h"

namespace game {

class PatternUIPanel : public UIPanelBase {
public:
    void onStart() override;
    // "Brack": back to the main screen.
    void Brack();
};

}  // namespace game
