#pragma once
// Camera: the view the scene is drawn from, at its node's world pose (looking along the node's
// forward). It has a vertical field of view (gameplay tweens it), near and far planes, and what
// fills the background: its sky box, or a plain clear colour. The render system draws through
// the camera marked main, else the first active one.
#include <memory>
#include <string>

#include "engine/base/math.h"
#include "engine/render/camera_view.h"
#include "engine/render/scene/sky_box.h"
#include "engine/scene/component.h"

namespace engine::render {

enum class ClearMode { SkyBox, SolidColour };

class Camera : public Component {
public:
    float fieldOfView = 60.0f;
    float nearPlane = 0.3f;
    float farPlane = 1000.0f;
    ClearMode clearMode = ClearMode::SkyBox;
    Vec4 clearColour{0.867f, 0.953f, 1.0f, 1.0f};
    bool main = false;

    // The sky-box material; switched at run time (sky-box shops, course moods).
    const std::shared_ptr<const SkyBox>& skyBox() const { return skyBox_; }
    void setSkyBox(std::shared_ptr<const SkyBox> sky) { skyBox_ = std::move(sky); }
    // A preset mood ("day", "night", ...) or a sky-box asset path; false (with a log line, the
    // current sky kept) when neither exists.
    bool setSkyBox(const std::string& nameOrPath);

    // The camera as the renderer takes it, from the node's world pose.
    engine::CameraView view() const;

private:
    std::shared_ptr<const SkyBox> skyBox_;
};

}  // namespace engine::render
