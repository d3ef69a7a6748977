// The screen tests run on the real courses: the level controllers and the props of their pieces.
#include "engine/scene/registry.h"
#include "game/play/Register.h"
#include "game/props/Register.h"
#include "tests/game/ui/ui_flow.h"

namespace uitest {

void prepareCourses(const std::filesystem::path&) {
    game::registerPlayComponents(engine::ComponentRegistry::shared());
    game::registerPropComponents(engine::ComponentRegistry::shared());
}

}  // namespace uitest
