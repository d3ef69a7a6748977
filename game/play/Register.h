#pragma once
namespace engine {
class ComponentRegistry;
}

namespace game {
// Registers the gameplay component types: the sky controller "Game_Scene" and the ball
// "Player_Ball" with their authored fields.
void registerPlayComponents(engine::ComponentRegistry& registry);
}  // namespace game
