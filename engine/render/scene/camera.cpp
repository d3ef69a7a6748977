/*
 * Picks a camera's sky box by name and packs its node's pose and lens settings into the view the
 * renderer takes.
 */
#include "engine/render/scene/camera.h"

#include "engine/base/log.h"
#include "engine/scene/node.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene.h"

namespace engine::render {

bool Camera::setSkyBox(const std::string& nameOrPath) {
    // Presets are tried first, so an asset that shares a preset's name cannot be reached through
    // this call. skyBox_ is assigned only on success.
    if (auto preset = SkyBox::preset(nameOrPath)) {
        skyBox_ = std::move(preset);
        return true;
    }
    auto loaded = node().scene().resources().load<SkyBox>(nameOrPath);
    if (!loaded) {
        log::error("Camera on " + node().name() + ": no sky box " + nameOrPath);
        return false;
    }
    skyBox_ = std::move(loaded);
    return true;
}

engine::CameraView Camera::view() const {
    engine::CameraView camera;
    camera.position = node().position();
    camera.rotation = node().rotation();
    camera.fieldOfView = fieldOfView;
    camera.nearPlane = nearPlane;
    camera.farPlane = farPlane;
    return camera;
}

}  // namespace engine::render
