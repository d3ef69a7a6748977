#pragma once
namespace engine {
class ComponentRegistry;
}

namespace game {
// Registers every course prop with its placement fields under the names templates use.
void registerPropComponents(engine::ComponentRegistry& registry);
}  // namespace game
