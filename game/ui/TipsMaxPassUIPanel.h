#pragma once
// The notice shown once after the last water level: its button takes the player back to the
// sky course and its main screen.
#include "game/ui/UIPanelBase.h"

namespace game {

class TipsMaxPassUIPanel : public UIPanelBase {
public:
    void onStart() override;
    void BackToSky();
};

}  // namespace game
