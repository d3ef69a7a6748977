/*
 * Declares four colliders that differ in the dimensions they store and the shape they build from
 * them. Getters return the values as set, before scale or minimum extents are applied; those enter
 * only in buildShape, which leaves the stored values untouched. None of the four uses the
 * `dynamic` argument.
 */
#pragma once
// Box, sphere, capsule and cylinder colliders. Sizes can change at run time (a ball that grows).
#include "engine/physics/collider.h"

namespace engine {

// Axis of a capsule or cylinder in the node's local space.
enum class ColliderAxis { X = 0, Y = 1, Z = 2 };

class BoxCollider : public Collider {
public:
    ColliderShape shape() const override { return ColliderShape::Box; }
    Vec3 size() const { return size_; }
    void setSize(Vec3 size);

protected:
    std::unique_ptr<btCollisionShape> buildShape(Vec3 scale, bool dynamic) const override;

private:
    // Full edge lengths, not half extents; the default is a unit cube.
    Vec3 size_{1};
};

// Stays a sphere under uneven scale, growing with the largest axis.
class SphereCollider : public Collider {
public:
    ColliderShape shape() const override { return ColliderShape::Sphere; }
    float radius() const { return radius_; }
    void setRadius(float radius);

protected:
    std::unique_ptr<btCollisionShape> buildShape(Vec3 scale, bool dynamic) const override;

private:
    float radius_ = 0.5f;
};

// Height is the full length, end caps included.
class CapsuleCollider : public Collider {
public:
    ColliderShape shape() const override { return ColliderShape::Capsule; }
    float radius() const { return radius_; }
    void setRadius(float radius);
    float height() const { return height_; }
    void setHeight(float height);
    ColliderAxis direction() const { return direction_; }
    void setDirection(ColliderAxis axis);

protected:
    std::unique_ptr<btCollisionShape> buildShape(Vec3 scale, bool dynamic) const override;

private:
    // With these defaults the straight part between the caps is 1 long.
    float radius_ = 0.5f;
    float height_ = 2;
    ColliderAxis direction_ = ColliderAxis::Y;
};

// Height is the full length between the flat ends, so unlike the capsule a radius larger than half
// the height does not lengthen it.
class CylinderCollider : public Collider {
public:
    ColliderShape shape() const override { return ColliderShape::Cylinder; }
    float radius() const { return radius_; }
    void setRadius(float radius);
    float height() const { return height_; }
    void setHeight(float height);
    ColliderAxis direction() const { return direction_; }
    void setDirection(ColliderAxis axis);

protected:
    std::unique_ptr<btCollisionShape> buildShape(Vec3 scale, bool dynamic) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2;
    ColliderAxis direction_ = ColliderAxis::Y;
};

}  // namespace engine
