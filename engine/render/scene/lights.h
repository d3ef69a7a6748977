#pragma once
// The sun and the fog as scene components. The light shines along its node's forward; the fog
// is on while its component is enabled (the one on the main camera's node wins, else the first
// one found), in the shown sky box's fog colour unless given one (the sky's horizon when its
// lighting names none), so that the distance melts into whichever sky box is shown.
#include <optional>

#include "engine/base/math.h"
#include "engine/scene/component.h"

namespace engine::render {

class DirectionalLight : public Component {
public:
    Vec3 colour{1.0f, 0.97f, 0.92f};
    float intensity = 1.0f;
    bool shadows = true;
    float shadowDistance = 40.0f;
    float shadowStrength = 0.6f;
};

class Fog : public Component {
public:
    std::optional<Vec3> colour;
    float start = 30.0f;
    float end = 200.0f;
};

}  // namespace engine::render
