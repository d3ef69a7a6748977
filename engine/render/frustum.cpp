#include "engine/render/frustum.h"

#include <algorithm>

namespace engine {

Frustum Frustum::fromMatrix(const Mat4& m) {
    // Rows of the matrix (glm stores columns): clip = row · p, inside when -w <= x, y, z <= w.
    const auto row = [&](int r) { return Vec4{m[0][r], m[1][r], m[2][r], m[3][r]}; };
    const Vec4 x = row(0), y = row(1), z = row(2), w = row(3);
    Frustum frustum;
    frustum.planes_ = {w + x, w - x, w + y, w - y, w + z, w - z};
    for (Vec4& plane : frustum.planes_) plane /= glm::length(Vec3(plane));
    return frustum;
}

bool Frustum::intersects(const Sphere& sphere) const {
    for (const Vec4& plane : planes_)
        if (glm::dot(Vec3(plane), sphere.centre) + plane.w < -sphere.radius) return false;
    return true;
}

Sphere transformSphere(const Sphere& local, const Mat4& model) {
    const float scale =
        std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
    return {Vec3(model * Vec4(local.centre, 1.0f)), local.radius * scale};
}

}  // namespace engine
