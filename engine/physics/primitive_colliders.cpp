/*
 * Turns the stored dimensions and the node's scale into Bullet shapes. A setter stores its value
 * and reports shapeChanged; buildShape then works from the current values and returns a new shape
 * that the caller owns. Signs are dropped with abs, so mirrored scales and negative sizes give the
 * same shape as positive ones, and tiny extents are raised to a minimum.
 */
#include "engine/physics/primitive_colliders.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/bullet_convert.h"

namespace engine {
namespace {

// Bullet misbehaves with degenerate shapes; the smallest extent we hand it.
constexpr float kMinimumExtent = 1e-4f;
// Bullet keeps a collision margin inside boxes and cylinders; thin shapes need a thinner one.
constexpr float kDefaultMargin = 0.04f;

float largest(Vec3 v) {
    return std::max({v.x, v.y, v.z});
}

// Radius scale and length scale of a round shape along an axis.
std::pair<float, float> roundScales(Vec3 scale, ColliderAxis axis) {
    // A round cross-section cannot become an ellipse, so the larger of the two scales across the
    // axis counts. Scale (2, -3, 1) along Y gives {2, 3}.
    scale = glm::abs(scale);
    const int a = static_cast<int>(axis);
    float across = 0;
    for (int i = 0; i < 3; ++i)
        if (i != a) across = std::max(across, scale[i]);
    return {across, scale[a]};
}

template <class Shape>
std::unique_ptr<btCollisionShape> withMargin(std::unique_ptr<Shape> shape, float smallestHalfExtent) {
    // The default margin holds down to a half extent of 0.08; below that it is half the extent, so
    // 0.01 gets 0.005 and the margin never fills the shape.
    shape->setMargin(std::min(kDefaultMargin, smallestHalfExtent * 0.5f));
    return shape;
}

}  // namespace

void BoxCollider::setSize(Vec3 size) {
    size_ = size;
    shapeChanged();
}

// Bullet takes half extents. Size (2, 1, 0) at unit scale gives (1, 0.5, 0.0001): the flat side is
// raised to the minimum.
std::unique_ptr<btCollisionShape> BoxCollider::buildShape(Vec3 scale, bool) const {
    const Vec3 half = glm::max(glm::abs(size_) * glm::abs(scale) * 0.5f, Vec3(kMinimumExtent));
    return withMargin(std::make_unique<btBoxShape>(toBullet(half)), std::min({half.x, half.y, half.z}));
}

void SphereCollider::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}

// Uneven scale keeps the sphere round by using its largest component: radius 0.5 at scale (1, 3,
// 2) gives 1.5.
std::unique_ptr<btCollisionShape> SphereCollider::buildShape(Vec3 scale, bool) const {
    return std::make_unique<btSphereShape>(
        std::max(std::abs(radius_) * largest(glm::abs(scale)), kMinimumExtent));
}

void CapsuleCollider::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
    height_ = height;
    shapeChanged();
}

void CapsuleCollider::setDirection(ColliderAxis axis) {
    direction_ = axis;
    shapeChanged();
}

// Radius 0.5 and height 2 at unit scale leave a straight part of 1. With radius 1.5 the
// subtraction gives -1, which is held at 0, so the result is a ball of diameter 3, longer than the
// height asked for.
std::unique_ptr<btCollisionShape> CapsuleCollider::buildShape(Vec3 scale, bool) const {
    const auto [across, along] = roundScales(scale, direction_);
    const float radius = std::max(std::abs(radius_) * across, kMinimumExtent);
    // Bullet's capsule height is the straight part between the caps.
    const float straight = std::max(std::abs(height_) * along - 2 * radius, 0.0f);
    switch (direction_) {
        case ColliderAxis::X:
            return std::make_unique<btCapsuleShapeX>(radius, straight);
        case ColliderAxis::Z:
            return std::make_unique<btCapsuleShapeZ>(radius, straight);
        case ColliderAxis::Y:
            break;
    }
    // Bullet's plain capsule stands along Y, so that case leaves the switch and ends here.
    return std::make_unique<btCapsuleShape>(radius, straight);
}

void CylinderCollider::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}

void CylinderCollider::setHeight(float height) {
    height_ = height;
    shapeChanged();
}

void CylinderCollider::setDirection(ColliderAxis axis) {
    direction_ = axis;
    shapeChanged();
}

std::unique_ptr<btCollisionShape> CylinderCollider::buildShape(Vec3 scale, bool) const {
    const auto [across, along] = roundScales(scale, direction_);
    const float radius = std::max(std::abs(radius_) * across, kMinimumExtent);
    // Cylinders take half extents in which the length sits on the chosen axis: radius 0.5 and
    // height 2 along X give (1, 0.5, 0.5).
    const float half = std::max(std::abs(height_) * along * 0.5f, kMinimumExtent);
    const float smallest = std::min(radius, half);
    switch (direction_) {
        case ColliderAxis::X:
            return withMargin(std::make_unique<btCylinderShapeX>(btVector3(half, radius, radius)), smallest);
        case ColliderAxis::Z:
            return withMargin(std::make_unique<btCylinderShapeZ>(btVector3(radius, radius, half)), smallest);
        case ColliderAxis::Y:
            break;
    }
    return withMargin(std::make_unique<btCylinderShape>(btVector3(radius, half, radius)), smallest);
}

}  // namespace engine
