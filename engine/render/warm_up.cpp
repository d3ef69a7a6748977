#include "engine/render/warm_up.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine::gl {

WarmUpFrame warmUpFrame(int step, int width, int height) {
    const bool shadowed = (step & 1) != 0;

    WarmUpFrame w;
    FrameView& frame = w.frame;
    frame.width = width;
    frame.height = height;
    frame.light.shadows = shadowed;
    frame.fog.enabled = true;
    frame.sky.mode = SkyMode::Gradient;
    frame.sky.stars = shadowed ? 0.5f : 0.0f;

    // The default camera looks along +Z from the origin: specks a few metres ahead of it are in
    // view (and so in the draw list and the shadow map) but cover a few pixels.
    Material surface;
    surface.pattern = shadowed ? PatternMode::Checker : PatternMode::None;
    const Mat4 speck = glm::scale(glm::translate(Mat4(1), Vec3{0, 0, 4}), Vec3(0.02f));
    w.items.push_back({surface, speck});
    Material glass = surface;
    glass.colour.a = 0.5f;
    glass.transparent = true;
    glass.castsShadow = false;
    w.items.push_back({glass, glm::translate(speck, Vec3{1, 0, 0})});

    w.particleStyle.additive = shadowed;
    w.particles[0].position = {0, 0.1f, 4};
    w.particles[0].size = 0.02f;
    return w;
}

}  // namespace engine::gl
