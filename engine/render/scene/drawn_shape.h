#pragma once
// How the render system draws a MeshRenderer's primitive, so that a course of a few hundred
// parts reaches the driver as few meshes and vertices as its look allows:
// - a cube, plane, sphere or cylinder that its parameters only stretch is drawn as the one mesh of
//   unit size with the stretch folded into its model matrix, so parts of every size share one
//   instanced batch;
// - a round primitive (sphere, cylinder, capsule, torus) loses segments and rings as it shrinks
//   on screen, never so many that its outline strays more than half a pixel from the full one.
#include "engine/base/math.h"
#include "engine/render/camera_view.h"
#include "engine/render/scene/mesh_renderer.h"

namespace engine::render {

// What sizes turn into on screen: pixels a metre measures one metre in front of the eye.
struct ScreenScale {
    Vec3 eye{0, 0, 0};
    float pixelsPerMetre = 1.0f;

    static ScreenScale of(const engine::CameraView& camera, int viewportHeight);
};

struct DrawnShape {
    MeshShape shape;
    Mat4 model;
};

DrawnShape drawnShape(const MeshShape& shape, const Mat4& world, const ScreenScale& screen);

}  // namespace engine::render
