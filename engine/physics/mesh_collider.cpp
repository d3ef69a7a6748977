/*
 * Builds the Bullet shape for a triangle mesh from its stored vertices and indices. A dynamic body
 * gets a convex hull of the scaled vertices; anything else gets a triangle mesh that owns its
 * scaled data. Unusable input is logged and yields an empty shape, so the caller receives a valid
 * object in every case.
 */
#include "engine/physics/mesh_collider.h"

#include <btBulletDynamicsCommon.h>

#include "engine/base/log.h"
#include "engine/physics/bullet_convert.h"
#include "engine/scene/node.h"

namespace engine {
namespace {

// Scaled copies of the triangles that the Bullet mesh interface points into; a base of the shape
// so that it is built before, and freed after, the shape that uses it.
struct TriangleStorage {
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    // Declared last because it is built from the data pointers and sizes of the two vectors above,
    // which must not be resized afterwards.
    btTriangleIndexVertexArray array;

    TriangleStorage(std::vector<btScalar> v, std::vector<int> i)
        : vertices(std::move(v)),
          indices(std::move(i)),
          array(static_cast<int>(indices.size() / 3), indices.data(), 3 * sizeof(int),
                static_cast<int>(vertices.size() / 3), vertices.data(), 3 * sizeof(btScalar)) {}
};

class OwnedTriangleMesh : private TriangleStorage, public btBvhTriangleMeshShape {
public:
    // Bullet builds the bounding tree inside this constructor, so the triangle data has to be in
    // place already. The flag turns on quantized bounds.
    OwnedTriangleMesh(std::vector<btScalar> v, std::vector<int> i)
        : TriangleStorage(std::move(v), std::move(i)), btBvhTriangleMeshShape(&array, true) {}
};

}  // namespace

void MeshCollider::setMesh(std::vector<Vec3> vertices, std::vector<int> indices) {
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    shapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::buildShape(Vec3 scale, bool dynamic) const {
    const std::string where = "MeshCollider on " + node().name();
    if (dynamic) {
        if (vertices_.empty()) {
            log::error(where + ": no vertices; it collides with nothing");
            return std::make_unique<btEmptyShape>();
        }
        auto hull = std::make_unique<btConvexHullShape>();
        // Passing false puts off the bounds update, which runs once after the last point instead
        // of for each one. The indices play no part in a hull.
        for (const Vec3& v : vertices_) hull->addPoint(toBullet(v * scale), false);
        hull->recalcLocalAabb();
        return hull;
    }
    // Triangles that name a missing vertex are dropped, with one line naming the node.
    std::vector<int> triangles;
    const int count = static_cast<int>(vertices_.size());
    size_t dropped = 0;
    // Stops before an incomplete triple: 8 indices give triangles at 0 and 3 and leave 2 stray
    // indices.
    for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
        const int a = indices_[i], b = indices_[i + 1], c = indices_[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
            ++dropped;
            continue;
        }
        triangles.insert(triangles.end(), {a, b, c});
    }
    if (dropped > 0 || indices_.size() % 3 != 0)
        log::error(where + ": " + std::to_string(dropped) + " triangles with bad indices and " +
                   std::to_string(indices_.size() % 3) + " stray indices ignored");
    if (triangles.empty()) {
        log::error(where + ": no triangles; it collides with nothing");
        return std::make_unique<btEmptyShape>();
    }
    std::vector<btScalar> scaled;
    scaled.reserve(vertices_.size() * 3);
    // Every vertex is copied, even those no triangle uses, so the kept indices still point at the
    // right positions.
    for (const Vec3& v : vertices_) {
        const Vec3 s = v * scale;
        scaled.insert(scaled.end(), {s.x, s.y, s.z});
    }
    return std::make_unique<OwnedTriangleMesh>(std::move(scaled), std::move(triangles));
}

}  // namespace engine
