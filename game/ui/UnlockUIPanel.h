#pragma once
// The prompt shown once when the water course becomes available: accepting switches to the
// water course, declining keeps the sky course. Either way the prompt is not shown again and the
// main screen follows it.
#include "game/ui/UIPanelBase.h"

namespace game {

class UnlockUIPanel : public UIPanelBase {
public:
    void onStart() override;
    void onDestroy() override;

    // "But": off to the water course.
    void Accept();
    // "NO": stay on the sky course.
    void Decline();
};

}  // namespace game
