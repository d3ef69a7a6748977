#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/string_cast.hpp>

#include "engine/render/primitives.h"
#include "render_fixture.h"

namespace engine {
namespace {

constexpr Vec3 kPink{1.0f, 0.42f, 0.545f};  // #FF6B8B

// The sky's colour for a view ray, as the gradient defines it.
Vec3 expectedSky(const Sky& sky, Vec3 direction) {
    const float y = glm::normalize(direction).y;
    const float k = 1.0f / sky.horizonSharpness;
    return y >= 0 ? glm::mix(sky.horizon, sky.top, std::pow(y, k))
                  : glm::mix(sky.horizon, sky.bottom, std::pow(-y, k));
}

using SceneRender = RenderFixture;

TEST_F(SceneRender, LitSphereGradientSkyAndTexturedUiQuad) {
    CameraView camera;
    camera.position = {0, 0, -3};
    Sky sky;
    sky.bottom = {0.957f, 0.851f, 0.627f};  // #F4D9A0, unlike the horizon
    SunLight sun;
    sun.direction = glm::normalize(Vec3{0.3f, -0.6f, 1.0f});
    Bitmap checker = Bitmap::filled(2, 2, {255, 0, 0, 255});
    checker.set(1, 0, {0, 0, 255, 255});
    checker.set(0, 1, {0, 255, 0, 255});
    checker.set(1, 1, {255, 255, 0, 255});
    const TextureHandle texture = renderer_->createTexture(checker, {.smooth = false, .repeat = false});
    const MeshHandle sphere = renderer_->createMesh(makeSphere(0.5f));
    ASSERT_FALSE(sphere.empty());

    renderer_->beginFrame(kWidth, kHeight);
    renderer_->setCamera(camera);
    renderer_->setLight(sun);
    renderer_->setSky(sky);
    renderer_->submit(sphere, {.colour = Vec4(kPink, 1)}, Mat4(1.0f));
    renderer_->submitUiQuad(UiQuad::rect({8, 8}, {32, 32}, {1, 1, 1, 1}, texture));
    const FrameStats stats = renderer_->endFrame();
    const Bitmap frame = renderer_->readPixels();
    EXPECT_EQ(stats.items, 1);

    // The sphere's centre faces the camera and, mostly, the sun: the material's pink, fully lit.
    const glm::ivec2 centre = pixelOf(camera, {0, 0, -0.5f});
    EXPECT_LE(distance(rgb(frame.at(centre.x, centre.y)), rgb(kPink)), 40)
        << glm::to_string(rgb(frame.at(centre.x, centre.y)));
    // The sun comes from above: the upper half is brighter than the lower half.
    const glm::ivec2 upper = pixelOf(camera, {0, 0.3f, -0.4f});
    const glm::ivec2 lower = pixelOf(camera, {0, -0.3f, -0.4f});
    EXPECT_GT(brightness(frame.at(upper.x, upper.y)), brightness(frame.at(lower.x, lower.y)) + 60);

    // Sky: the top row and the row just above the horizon match the gradient, and differ.
    const float tanY = std::tan(30.0f * kDeg2Rad);
    const auto skyAt = [&](int row) {
        const float ndcY = 1.0f - 2.0f * (static_cast<float>(row) + 0.5f) / kHeight;
        return expectedSky(sky, {0, ndcY * tanY, 1});
    };
    const glm::ivec3 top = rgb(frame.at(kWidth - 4, 0));
    const glm::ivec3 nearHorizon = rgb(frame.at(kWidth - 4, kHeight / 2 - 4));
    const glm::ivec3 belowHorizon = rgb(frame.at(kWidth - 4, kHeight - 4));
    EXPECT_LE(distance(top, rgb(skyAt(0))), 3) << glm::to_string(top);
    EXPECT_LE(distance(nearHorizon, rgb(skyAt(kHeight / 2 - 4))), 3) << glm::to_string(nearHorizon);
    EXPECT_LE(distance(belowHorizon, rgb(skyAt(kHeight - 4))), 3) << glm::to_string(belowHorizon);
    EXPECT_GT(distance(top, nearHorizon), 20);

    // UI quad: canvas (8, 8)-(40, 40) is the screen's bottom left, the picture upright in it.
    const int bottomRow = kHeight - 1 - 8;
    EXPECT_EQ(rgb(frame.at(16, bottomRow - 24)), glm::ivec3(255, 0, 0));  // top left texel
    EXPECT_EQ(rgb(frame.at(32, bottomRow - 24)), glm::ivec3(0, 0, 255));
    EXPECT_EQ(rgb(frame.at(16, bottomRow - 8)), glm::ivec3(0, 255, 0));
    EXPECT_EQ(rgb(frame.at(32, bottomRow - 8)), glm::ivec3(255, 255, 0));
}

TEST_F(SceneRender, ShadowFallsUnderACubeAboveTheFloor) {
    CameraView camera;
    camera.position = {0, 5, -7};
    camera.rotation = lookRotation(-camera.position);
    SunLight sun;
    sun.direction = glm::normalize(Vec3{0.05f, -1.0f, 0.05f});
    sun.shadowStrength = 0.8f;
    const MeshHandle floor = renderer_->createMesh(makePlane({12, 12}));
    const MeshHandle cube = renderer_->createMesh(makeCube());

    const auto render = [&](bool shadows) {
        sun.shadows = shadows;
        renderer_->beginFrame(kWidth, kHeight);
        renderer_->setCamera(camera);
        renderer_->setLight(sun);
        renderer_->submit(floor, {}, Mat4(1.0f));
        renderer_->submit(cube, {.colour = {0.3f, 0.64f, 1.0f, 1}},
                          glm::translate(Mat4(1.0f), Vec3{0, 1.5f, 0}));
        renderer_->endFrame();
        return renderer_->readPixels();
    };
    const Bitmap shadowed = render(true);
    const Bitmap unshadowed = render(false);
    // Under the cube's edge (the cube hides the middle): darker with shadows than without.
    const glm::ivec2 under = pixelOf(camera, {0.0f, 0, 0.45f});
    const glm::ivec2 open = pixelOf(camera, {3.0f, 0, 0});
    EXPECT_LT(brightness(shadowed.at(under.x, under.y)), brightness(unshadowed.at(under.x, under.y)) - 100);
    EXPECT_LT(brightness(shadowed.at(under.x, under.y)), brightness(shadowed.at(open.x, open.y)) - 100);
    EXPECT_EQ(shadowed.at(open.x, open.y), unshadowed.at(open.x, open.y));
}

TEST_F(SceneRender, FogHidesFarPartsInItsColour) {
    CameraView camera;
    const FogSettings fog{.enabled = true, .colour = {0.8f, 0.3f, 0.9f}, .start = 5, .end = 40};
    const MeshHandle cube = renderer_->createMesh(makeCube());
    renderer_->beginFrame(kWidth, kHeight);
    renderer_->setCamera(camera);
    renderer_->setFog(fog);
    renderer_->submit(cube, {}, glm::scale(glm::translate(Mat4(1.0f), Vec3{-2, 0, 60}), Vec3(8)));
    renderer_->submit(cube, {}, glm::translate(Mat4(1.0f), Vec3{0.6f, 0, 3}));
    renderer_->endFrame();
    const Bitmap frame = renderer_->readPixels();
    const glm::ivec2 far = pixelOf(camera, {-2, 0, 56});
    const glm::ivec2 near = pixelOf(camera, {0.6f, 0, 2.5f});
    EXPECT_LE(distance(rgb(frame.at(far.x, far.y)), rgb(fog.colour)), 2);
    EXPECT_GT(distance(rgb(frame.at(near.x, near.y)), rgb(fog.colour)), 60);
}

TEST_F(SceneRender, TransparentPartsBlendBackToFront) {
    CameraView camera;
    const MeshHandle plane = renderer_->createMesh(makePlane({4, 4}));
    // Planes face +Y; turned to face the camera (-Z).
    const Mat4 facing = glm::mat4_cast(lookRotation(vec3::up, vec3::back));
    const auto at = [&](float z) { return glm::translate(Mat4(1.0f), Vec3{0, 0, z}) * facing; };
    const Material green{.colour = {0, 1, 0, 0.6f}, .emission = {0, 0.5f, 0}, .transparent = true};
    const Material blue{.colour = {0, 0, 1, 0.6f}, .emission = {0, 0, 0.5f}, .transparent = true};
    renderer_->beginFrame(kWidth, kHeight);
    renderer_->setCamera(camera);
    renderer_->submit(plane, green, at(4));  // nearer, submitted first
    renderer_->submit(plane, blue, at(6));
    renderer_->endFrame();
    const glm::u8vec4 both = renderer_->readPixels().at(kWidth / 2, kHeight / 2);
    // Drawn last, the near green layer dominates; a far layer drawn last would leave blue on top.
    EXPECT_GT(both.g, both.b + 40) << glm::to_string(rgb(both));
    EXPECT_GT(both.b, 40) << "the far layer shows through";
}

TEST_F(SceneRender, CheckerPatternAlignsWithTheFace) {
    CameraView camera;
    const MeshHandle cube = renderer_->createMesh(makeCube());
    const Material checker{.colour = {1, 1, 1, 1},
                           .pattern = PatternMode::Checker,
                           .secondColour = {0, 0, 0, 1},
                           .patternScale = 2,
                           .specular = 0};
    renderer_->beginFrame(kWidth, kHeight);
    renderer_->setCamera(camera);
    renderer_->setLight({.direction = vec3::forward, .shadows = false});
    renderer_->submit(cube, checker, glm::translate(Mat4(1.0f), Vec3{0, 0, 2.5f}));
    renderer_->endFrame();
    const Bitmap frame = renderer_->readPixels();
    const auto cell = [&](float x, float y) {
        const glm::ivec2 p = pixelOf(camera, {x, y, 2.0f});
        return brightness(frame.at(p.x, p.y));
    };
    // Face seen from the front: u runs right, v up; the first cell takes the first colour.
    EXPECT_GT(cell(-0.25f, -0.25f), 600);
    EXPECT_LT(cell(0.25f, -0.25f), 150);
    EXPECT_LT(cell(-0.25f, 0.25f), 150);
    EXPECT_GT(cell(0.25f, 0.25f), 600);
}

// The counters that vertex and upload work is judged by: a mesh made during a frame counts as
// one more upload of its bytes, every drawn instance adds its indices, and a part outside the
// view adds none.
TEST_F(SceneRender, FrameStatsCountVerticesAndUploads) {
    CameraView camera;
    camera.position = {0, 0, -10};
    SunLight sun;
    sun.shadows = false;
    MeshHandle cube;
    const auto frame = [&](int cubesInView, bool makeTheMesh) {
        renderer_->beginFrame(kWidth, kHeight);
        if (makeTheMesh) cube = renderer_->createMesh(makeCube());
        renderer_->setCamera(camera);
        renderer_->setLight(sun);
        for (int i = 0; i < cubesInView; ++i)
            renderer_->submit(cube, {.colour = Vec4(kPink, 1)},
                              glm::translate(Mat4(1.0f), Vec3(static_cast<float>(i % 5) - 2.0f, 0, i / 5)));
        renderer_->submit(cube, {}, glm::translate(Mat4(1.0f), Vec3(0, 0, -20)));  // behind the eye
        renderer_->submitUiQuad(UiQuad::rect({8, 8}, {32, 32}, {1, 1, 1, 1}, {}));
        return renderer_->endFrame();
    };
    const FrameStats first = frame(10, true);
    const FrameStats same = frame(10, false);
    const FrameStats more = frame(20, false);

    EXPECT_EQ(first.items, 10);
    EXPECT_EQ(first.culledItems, 1);
    EXPECT_EQ(first.uploads, same.uploads + 1);
    EXPECT_EQ(first.uploadedBytes - same.uploadedBytes,
              static_cast<std::int64_t>(24 * (3 + 3 + 2) * sizeof(float) + 36 * sizeof(std::uint32_t)))
        << "the cube's 24 vertices and 36 indices";
    EXPECT_EQ(first.vertices, same.vertices);
    EXPECT_EQ(more.vertices - same.vertices, 10 * 36) << "ten more cubes of 36 indices";
    EXPECT_EQ(more.uploads, same.uploads);
    EXPECT_GT(more.uploadedBytes, same.uploadedBytes) << "ten more instances' matrices and materials";
}

}  // namespace
}  // namespace engine
