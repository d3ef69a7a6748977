#pragma once
namespace engine {
class ComponentRegistry;
}

namespace game {
// Registers the screens' behaviours by their class names, so that opening a screen attaches them.
void registerUiPanels(engine::ComponentRegistry& registry);
}  // namespace game
