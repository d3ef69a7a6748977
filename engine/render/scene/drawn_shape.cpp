#include "engine/render/scene/drawn_shape.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine::render {
namespace {

// The largest step an outline may stray from the full mesh's, in pixels.
constexpr float kOutlineTolerance = 0.5f;
constexpr int kFewestSegments = 6;

bool positive(Vec3 v) {
    return v.x > 0 && v.y > 0 && v.z > 0;
}

// The shape of unit size whose stretch by `scale` is `shape`; the shape itself when no stretch
// of another makes it.
MeshShape unitForm(const MeshShape& shape, Vec3& scale) {
    MeshShape unit;
    unit.mesh = shape.mesh;
    scale = Vec3(1);
    if (shape.mesh == "cube" && positive(shape.size)) {
        scale = shape.size;
        return unit;
    }
    if (shape.mesh == "plane" && shape.planeSize.x > 0 && shape.planeSize.y > 0) {
        unit.planeSize = {1, 1};
        unit.subdivisions = shape.subdivisions;
        scale = {shape.planeSize.x, 1, shape.planeSize.y};
        return unit;
    }
    if (shape.mesh == "sphere" && shape.radius.value_or(0.5f) > 0) {
        unit.radius = 0.5f;
        unit.segments = shape.segments;
        unit.rings = shape.rings;
        scale = Vec3(2.0f * shape.radius.value_or(0.5f));
        return unit;
    }
    const float radius = shape.radius.value_or(0.5f);
    const float height = shape.height.value_or(2.0f);
    if (shape.mesh == "cylinder" && radius > 0 && height > 0) {
        unit.radius = 0.5f;
        unit.height = 1.0f;
        unit.segments = shape.segments;
        scale = {2.0f * radius, height, 2.0f * radius};
        return unit;
    }
    return shape;
}

// Radius of the sphere round a round primitive's outline in its own units; 0 for the others.
float roundRadius(const MeshShape& shape) {
    const float radius = shape.radius.value_or(0.5f);
    if (shape.mesh == "sphere") return radius;
    if (shape.mesh == "cylinder") return std::hypot(radius, shape.height.value_or(2.0f) * 0.5f);
    if (shape.mesh == "capsule") return std::max(radius, shape.height.value_or(2.0f) * 0.5f);
    if (shape.mesh == "torus") return shape.majorRadius.value_or(0.5f) + shape.minorRadius.value_or(0.15f);
    return 0.0f;
}

// The outline of a circle drawn with `segments` straight sides strays this far from the circle,
// as a share of its radius.
float outlineError(int segments) {
    return 1.0f - std::cos(kPi / static_cast<float>(segments));
}

MeshShape withDetail(MeshShape shape, float pixelRadius) {
    const int segments = shape.segments.value_or(32);
    int divisor = 1;
    for (int d = 2;
         segments / d >= kFewestSegments && pixelRadius * outlineError(segments / d) <= kOutlineTolerance;
         d *= 2)
        divisor = d;
    if (divisor == 1) return shape;
    shape.segments = segments / divisor;
    if (shape.mesh == "sphere" || shape.mesh == "torus")
        shape.rings = std::max(shape.rings.value_or(16) / divisor, 3);
    else if (shape.mesh == "capsule")
        shape.rings = std::max(shape.rings.value_or(8) / divisor, 2);
    return shape;
}

}  // namespace

ScreenScale ScreenScale::of(const engine::CameraView& camera, int viewportHeight) {
    const float tanHalf = std::tan(camera.fieldOfView * kDeg2Rad * 0.5f);
    return {camera.position, static_cast<float>(viewportHeight) * 0.5f / std::max(tanHalf, 1e-4f)};
}

DrawnShape drawnShape(const MeshShape& shape, const Mat4& world, const ScreenScale& screen) {
    Vec3 scale;
    DrawnShape drawn{unitForm(shape, scale), world * glm::scale(Mat4(1.0f), scale)};
    const float local = roundRadius(drawn.shape);
    if (local <= 0) return drawn;
    const Mat4& m = drawn.model;
    const float stretch =
        std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
    const float radius = local * stretch;
    const float distance = glm::length(Vec3(m[3]) - screen.eye) - radius;
    if (distance <= 0) return drawn;
    drawn.shape = withDetail(std::move(drawn.shape), radius * screen.pixelsPerMetre / distance);
    return drawn;
}

}  // namespace engine::render
