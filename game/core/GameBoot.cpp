/*
 * Starts the game by filling the shared component registry first, then loading the start scene.
 */
#include "game/core/GameBoot.h"

#include "engine/scene/registry.h"
#include "engine/scene/scene.h"
#include "game/core/Register.h"

namespace game {

bool Boot(engine::Scene& scene) {
    registerCoreComponents(engine::ComponentRegistry::shared());
    return scene.loadScene("Scenes/Start");
}

}  // namespace game
