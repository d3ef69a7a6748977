#pragma once
// A course camera showing a sky box of the catalogue, with the course lit by that sky box's mood.
#include <string>

namespace engine {
class Node;
namespace render {
class Camera;
}
}  // namespace engine

namespace game {

// Shows the sky box at `path` on `camera` and gives the first sun under `root` the sky box's sun
// (colour, intensity, direction); the renderer takes the ambient light and the fog colour from
// the shown sky box itself. A sky box that cannot be loaded changes neither.
void ShowSkyBox(engine::render::Camera& camera, engine::Node& root, const std::string& path);

}  // namespace game
