#pragma once
// Triangle mesh collider for static and kinematic geometry (course floors, pipes). Vertices are in
// the node's local space; every three indices make a triangle. On a body that moves under physics
// the convex hull of the vertices stands in, since Bullet cannot simulate a concave mesh.
#include <vector>

#include "engine/physics/collider.h"

namespace engine {

class ComponentRegistry;

class MeshCollider : public Collider {
public:
    ColliderShape shape() const override { return ColliderShape::Mesh; }
    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    void setMesh(std::vector<Vec3> vertices, std::vector<int> indices);

protected:
    std::unique_ptr<btCollisionShape> buildShape(Vec3 scale, bool dynamic) const override;

private:
    friend void registerPhysicsComponents(ComponentRegistry&);

    std::vector<Vec3> vertices_;
    std::vector<int> indices_;
};

}  // namespace engine
