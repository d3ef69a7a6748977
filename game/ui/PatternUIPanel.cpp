/*
 * Fills the notice's number from `GameRoot_Taye::Unlocklevel` once at start; the button replaces
 * the notice with the main screen.
 */
#include "game/ui/PatternUIPanel.h"

#include "game/core/GameRoot_Taye.h"

namespace game {

void PatternUIPanel::onStart() {
    SetText(node().child(0), "#0", std::to_string(GameRoot_Taye::Unlocklevel));
    BindClick(Find("Brack"), [this] { Brack(); });
}

void PatternUIPanel::Brack() {
    PlayClick();
    HandOver("MainUIPanel");
}

}  // namespace game
