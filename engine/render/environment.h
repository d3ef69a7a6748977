#pragma once
// What lights and surrounds the scene: the sun, the ambient sky light, fog and the sky box.
// Colours are sRGB.
#include "engine/base/math.h"
#include "engine/render/handles.h"

namespace engine {

struct SunLight {
    Vec3 direction = glm::normalize(Vec3{0.4f, -1.0f, 0.6f});  // the way the light travels
    Vec3 colour{1.0f, 0.97f, 0.92f};
    float intensity = 1.0f;
    bool shadows = true;
    float shadowDistance = 30.0f;  // metres in front of the camera that receive shadows
    float shadowStrength = 0.6f;   // 1 takes all of the sun's light away in shadow
};

// Hemisphere light: surfaces facing up take `sky`, facing down `ground`, blended between; plus
// a rim on silhouettes that makes rounded toys read against the sky.
struct AmbientLight {
    Vec3 sky{0.62f, 0.74f, 0.88f};
    Vec3 ground{0.50f, 0.44f, 0.40f};
    float intensity = 0.55f;
    float rim = 0.25f;
};

struct FogSettings {
    bool enabled = false;
    Vec3 colour{0.87f, 0.95f, 1.0f};
    float start = 30.0f;  // metres from the camera
    float end = 200.0f;
};

enum class SkyMode { Gradient, CubeMap };

struct Sky {
    SkyMode mode = SkyMode::Gradient;
    Vec3 top{0.494f, 0.784f, 0.973f};    // #7EC8F8
    Vec3 horizon{0.867f, 0.953f, 1.0f};  // #DDF3FF
    Vec3 bottom{0.867f, 0.953f, 1.0f};
    float horizonSharpness = 1.0f;  // above 1 keeps the horizon colour closer to the horizon
    float stars = 0.0f;             // 0..1: density and brightness of stars in the upper sky
    TextureHandle cubeMap{};        // for SkyMode::CubeMap
};

}  // namespace engine
