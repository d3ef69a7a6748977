#pragma once
namespace engine {
class ComponentRegistry;
}

namespace game {
// Registers the framework's component types (loading screen, UI root marker) for templates.
void registerCoreComponents(engine::ComponentRegistry& registry);
}  // namespace game
