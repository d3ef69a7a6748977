/*
 * Adds three component types to the given registry, each under a name equal to its class name.
 */
#include "game/core/Register.h"

#include "engine/scene/registry.h"
#include "game/core/LoadMgr.h"
#include "game/core/LoadingUIPanel.h"

namespace game {

void registerCoreComponents(engine::ComponentRegistry& registry) {
    registry.add<LoadingUIPanel>("LoadingUIPanel");
    registry.add<UIPanelMgr>("UIPanelMgr");
    registry.add<GameLanch>("GameLanch");
}

}  // namespace game
