/*
 * Binds behaviour names to component classes in the registry it is given. `CanOpen` asks the
 * shared registry for a screen's behaviour name and refuses the screen if nothing is found, so a
 * new panel class needs a registration like these before it can be opened. The string must match
 * the name that callers pass, letter for letter.
 */
#include "game/ui/RegisterUi.h"

#include "engine/scene/registry.h"
#include "game/ui/ADUIPanel.h"
#include "game/ui/AddCoinUIPanel.h"
#include "game/ui/CoinTweenUIPanel.h"
#include "game/ui/GameOverUIPanel.h"
#include "game/ui/GameUIPanel.h"
#include "game/ui/MainUIPanel.h"
#include "game/ui/OpenBoxUIPanel.h"
#include "game/ui/PatternUIPanel.h"
#include "game/ui/PauseUIPanel.h"
#include "game/ui/SetUIPanel.h"
#include "game/ui/SkinShops.h"
#include "game/ui/TipsMaxPassUIPanel.h"
#include "game/ui/TipsUIPanel.h"
#include "game/ui/TurntableUIPanel.h"
#include "game/ui/UnlockUIPanel.h"

namespace game {

void registerUiPanels(engine::ComponentRegistry& registry) {
    registry.add<MainUIPanel>("MainUIPanel");
    registry.add<GameUIPanel>("GameUIPanel");
    registry.add<PauseUIPanel>("PauseUIPanel");
    registry.add<SetUIPanel>("SetUIPanel");
    registry.add<GameOverUIPanel>("GameOverUIPanel");
    registry.add<CoinTweenUIPanel>("CoinTweenUIPanel");
    registry.add<TipsUIPanel>("TipsUIPanel");
    registry.add<OpenBoxUIPanel>("OpenBoxUIPanel");
    registry.add<UnlockUIPanel>("UnlockUIPanel");
    registry.add<PatternUIPanel>("PatternUIPanel");
    registry.add<TipsMaxPassUIPanel>("TipsMaxPassUIPanel");
    registry.add<AddCoinUIPanel>("AddCoinUIPanel");
    registry.add<ADUIPanel>("ADUIPanel");
    registry.add<TurntableUIPanel>("TurntableUIPanel");
    // The two shops are behaviours for the template `ShopSkinUIPanel`, so template name and
    // behaviour name differ and have to be passed separately.
    registry.add<BallSkinUIPanel>("BallSkinUIPanel");
    registry.add<SkyBoxSkinUIPanel>("SkyBoxSkinUIPanel");
    registry.add<SkipPass>("SkipPass");
}

}  // namespace game
