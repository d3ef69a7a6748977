#pragma once
// View volumes for culling: the six planes of a view-projection matrix, tested against spheres.
#include <array>

#include "engine/base/math.h"

namespace engine {

struct Sphere {
    Vec3 centre{0, 0, 0};
    float radius = 0;
};

class Frustum {
public:
    // Planes of the clip volume of `viewProjection` (OpenGL depth range -1..1), for perspective and
    // orthographic projections alike.
    static Frustum fromMatrix(const Mat4& viewProjection);
    // False only when the sphere lies wholly outside one plane: a conservative test, so some
    // spheres that touch no corner of the volume still pass.
    bool intersects(const Sphere& sphere) const;

private:
    std::array<Vec4, 6> planes_{};  // xyz inward normal, w offset; normalised
};

// Bounding sphere of a mesh's bounds moved by `model` (scaled by its largest axis scale).
Sphere transformSphere(const Sphere& local, const Mat4& model);

}  // namespace engine
