/*
 * Switches a camera's sky box and then copies that sky's sun onto the first directional light
 * under the course root.
 */
#include "game/play/SkyBoxMood.h"

#include "engine/render/scene/camera.h"
#include "engine/render/scene/lights.h"
#include "engine/scene/node.h"

namespace game {

void ShowSkyBox(engine::render::Camera& camera, engine::Node& root, const std::string& path) {
    if (!camera.setSkyBox(path) || !camera.skyBox()) return;
    const auto& sun = camera.skyBox()->lighting().sun;
    const auto lights = root.getComponentsInChildren<engine::render::DirectionalLight>();
    // The new sky box is already showing here; without a sun or a light, only the course light
    // stays as it was.
    if (!sun || lights.empty()) return;
    engine::render::DirectionalLight& light = *lights.front();
    light.colour = sun->colour;
    light.intensity = sun->intensity;
    light.node().setEulerAngles(sun->angles);
}

}  // namespace game
