#pragma once
// A sky-course-like scene for measuring and looking at the renderer: candy tiles, rails, posts,
// balls, glowing gates and a HUD of UI quads.
#include <vector>

#include "engine/render/renderer.h"

namespace bench {

struct CourseScene {
    struct Part {
        engine::MeshHandle mesh;
        engine::Material material;
        engine::Mat4 model;
    };
    std::vector<Part> parts;
    std::vector<engine::UiQuad> hud;
    std::vector<engine::Particle> sparkles;
    engine::Sky sky;
    engine::FogSettings fog;
    engine::SunLight sun;
};

// Builds `partCount` parts (cubes, cylinders, spheres) and `quadCount` UI quads.
CourseScene buildCourse(engine::Renderer& renderer, int partCount, int quadCount);
// Camera following the course at time t (seconds), seeing `farPlane` metres far.
engine::CameraView courseCamera(float t, float farPlane);
void submitCourse(engine::Renderer& renderer, const CourseScene& scene, float t, float farPlane);

}  // namespace bench
