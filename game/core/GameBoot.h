#pragma once
namespace engine {
class Scene;
}

namespace game {
// Registers the game's component types and loads the start scene; false when it is missing.
bool Boot(engine::Scene& scene);
}  // namespace game
