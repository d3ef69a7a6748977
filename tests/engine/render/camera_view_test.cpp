#include "engine/render/camera_view.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/shadow_map.h"

namespace engine {
namespace {

Vec3 toNdc(const CameraView& camera, Vec3 world, float aspect = 1.0f) {
    const Vec4 clip = projectionMatrix(camera, aspect) * viewMatrix(camera) * Vec4(world, 1.0f);
    return Vec3(clip) / clip.w;
}

struct ViewCase {
    std::string name;
    Vec3 euler;
    Vec3 ahead;  // a point straight ahead of a camera at (1, 2, 3)
    Vec3 right;  // a point to its right
    Vec3 above;  // a point above the view axis
};

TEST(CameraTest, LooksAlongItsForwardWithRightAndUpOnScreen) {
    const std::vector<ViewCase> cases = {
        {"identity looks +Z", {0, 0, 0}, {1, 2, 13}, {3, 2, 13}, {1, 4, 13}},
        {"yaw 90 looks +X", {0, 90, 0}, {11, 2, 3}, {11, 2, 1}, {11, 4, 3}},
        {"pitch 90 looks down", {90, 0, 0}, {1, -8, 3}, {3, -8, 3}, {1, -8, 5}},
    };
    for (const ViewCase& c : cases) {
        CameraView camera;
        camera.position = {1, 2, 3};
        camera.rotation = fromEuler(c.euler);
        const Vec3 ahead = toNdc(camera, c.ahead);
        EXPECT_NEAR(ahead.x, 0, 1e-4f) << c.name;
        EXPECT_NEAR(ahead.y, 0, 1e-4f) << c.name;
        EXPECT_GT(ahead.z, -1) << c.name;
        EXPECT_LT(ahead.z, 1) << c.name;
        EXPECT_GT(toNdc(camera, c.right).x, 0.1f) << c.name;
        EXPECT_GT(toNdc(camera, c.above).y, 0.1f) << c.name;
    }
}

TEST(CameraTest, FieldOfViewIsVerticalAndPlanesMapToTheDepthRange) {
    CameraView camera;
    camera.fieldOfView = 90;
    camera.nearPlane = 0.5f;
    camera.farPlane = 50;
    // At 45 degrees up the top edge of the screen, whatever the aspect.
    EXPECT_NEAR(toNdc(camera, {0, 10, 10}, 0.5f).y, 1.0f, 1e-4f);
    EXPECT_NEAR(toNdc(camera, {5, 0, 10}, 0.5f).x, 1.0f, 1e-4f);
    EXPECT_NEAR(toNdc(camera, {0, 0, 0.5f}).z, -1.0f, 1e-4f);
    EXPECT_NEAR(toNdc(camera, {0, 0, 50}).z, 1.0f, 1e-4f);
    camera.aspect = 2.0f;  // the camera's own aspect wins over the viewport's
    EXPECT_NEAR(toNdc(camera, {20, 0, 10}, 0.5f).x, 1.0f, 1e-4f);
}

// Shadows fade out by the shadow distance from the eye: the map holds every point of the view
// nearer than that, and no more than it needs, for narrow and wide views alike.
TEST(ShadowViewTest, CoversThePartOfTheViewWithinTheShadowDistance) {
    struct Case {
        float fieldOfView;
        float aspect;
    };
    for (const Case c : {Case{60, 0.5625f}, Case{90, 0.5625f}, Case{100, 0.5625f}, Case{40, 1.0f}}) {
        SCOPED_TRACE(testing::Message() << "field of view " << c.fieldOfView << ", aspect " << c.aspect);
        CameraView camera;
        camera.position = {3, 6, -8};
        camera.rotation = fromEuler({25, 30, 0});
        camera.fieldOfView = c.fieldOfView;
        SunLight sun;
        sun.shadowDistance = 30;
        const ShadowView shadow = fitShadowView(camera, c.aspect, sun, 2048);
        const float tanY = std::tan(c.fieldOfView * 0.5f * kDeg2Rad);
        const float tanX = tanY * c.aspect;
        // The eye, the view's edges and corners out to the shadow distance, and the axis's far end.
        for (const float sx : {-1.0f, 0.0f, 1.0f}) {
            for (const float sy : {-1.0f, 0.0f, 1.0f}) {
                const Vec3 direction = normalized(Vec3{sx * tanX, sy * tanY, 1.0f});
                for (const float distance : {0.0f, 10.0f, sun.shadowDistance}) {
                    const Vec3 world = camera.position + camera.rotation * (direction * distance);
                    const Vec4 p = shadow.textureMatrix * Vec4(world, 1.0f);
                    for (int axis = 0; axis < 3; ++axis) {
                        EXPECT_GT(p[axis], 0.0f) << "edge " << sx << "," << sy << " at " << distance;
                        EXPECT_LT(p[axis], 1.0f) << "edge " << sx << "," << sy << " at " << distance;
                    }
                }
            }
        }
        // Half the map's width, at most the shadow distance: a box round the view's slice out to
        // that depth would be far larger (its corners lie beyond the shadows' reach).
        EXPECT_LE(shadow.texelWorldSize * 2048.0f * 0.5f, sun.shadowDistance + 0.01f);
        // Points nearer the sun land nearer in depth.
        const Vec3 centre = camera.position + forwardOf(camera.rotation) * 10.0f;
        const float below = (shadow.textureMatrix * Vec4(centre, 1.0f)).z;
        const float above = (shadow.textureMatrix * Vec4(centre - sun.direction * 5.0f, 1.0f)).z;
        EXPECT_LT(above, below);
    }
}

TEST(ShadowViewTest, MapHoldsStillWhileTheCameraSlidesWithinATexel) {
    CameraView camera;
    SunLight sun;
    const ShadowView first = fitShadowView(camera, 1.0f, sun, 1024);
    camera.position.x += first.texelWorldSize * 0.01f;
    const ShadowView second = fitShadowView(camera, 1.0f, sun, 1024);
    const Vec4 probe{2, 0, 5, 1};
    // Either the same snapped grid or one whole texel over, never a fraction.
    const float shift = ((second.textureMatrix - first.textureMatrix) * probe).x * 1024.0f;
    EXPECT_NEAR(shift, std::round(shift), 1e-2f);
    camera.rotation = fromEuler({10, 70, 0});
    EXPECT_NEAR(fitShadowView(camera, 1.0f, sun, 1024).texelWorldSize, first.texelWorldSize, 1e-6f)
        << "turning the camera does not change the map's scale";
}

}  // namespace
}  // namespace engine
