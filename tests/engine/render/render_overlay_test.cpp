/*
 * Draws small frames through the fixture's renderer and judges them by the pixels read back and by
 * the counters endFrame returns. A drawing test goes through beginFrame, the camera and other
 * settings, the submissions and endFrame, and only then reads pixels. Image rows run from the top
 * while the UI canvas starts at the bottom left, so UI checks count rows back from kHeight. The
 * other tests cover refused resources and shader builds, which need the context but no frame.
 */
#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/string_cast.hpp>

#include <filesystem>
#include <vector>

#include "engine/base/log.h"
#include "engine/render/primitives.h"
#include "engine/render/shader_sources.h"
#include "render_fixture.h"

namespace engine {
namespace {

using OverlayRender = RenderFixture;

TEST_F(OverlayRender, CubeMapSkyShowsTheFaceLookedAt) {
    const glm::u8vec4 colours[6] = {{255, 0, 0, 255},   {0, 255, 0, 255},   {0, 0, 255, 255},
                                    {255, 255, 0, 255}, {0, 255, 255, 255}, {255, 0, 255, 255}};
    std::array<Bitmap, 6> faces;
    // Each face is one flat colour, so filtering cannot change the centre pixel and the comparison
    // below can be exact.
    for (int i = 0; i < 6; ++i) faces[static_cast<std::size_t>(i)] = Bitmap::filled(8, 8, colours[i]);
    Sky sky;
    sky.mode = SkyMode::CubeMap;
    sky.cubeMap = renderer_->createCubeMap(faces);
    ASSERT_FALSE(sky.cubeMap.empty());

    struct View {
        Vec3 euler;
        int face;
    };
    // Each view is paired with the index of the face expected at the centre. No rotation gives 4,
    // a yaw of 90 gives 0 and a pitch of -90 gives 2, which is OpenGL's order +X, -X, +Y, -Y, +Z,
    // -Z with +Z as forward.
    for (const View view : {View{{0, 0, 0}, 4}, View{{0, 90, 0}, 0}, View{{0, 270, 0}, 1},
                            View{{-90, 0, 0}, 2}, View{{90, 0, 0}, 3}, View{{0, 180, 0}, 5}}) {
        CameraView camera;
        camera.rotation = fromEuler(view.euler);
        renderer_->beginFrame(kWidth, kHeight);
        renderer_->setCamera(camera);
        renderer_->setSky(sky);
        renderer_->endFrame();
        EXPECT_EQ(renderer_->readPixels().at(kWidth / 2, kHeight / 2), colours[view.face])
            << "looking along " << glm::to_string(forwardOf(camera.rotation));
    }
}

TEST_F(OverlayRender, StarsAppearOnlyInTheNightSkyThatAsksForThem) {
    Sky night{.top = {0.106f, 0.165f, 0.353f},
              .horizon = {0.353f, 0.298f, 0.62f},
              .bottom = {0.353f, 0.298f, 0.62f}};
    CameraView camera;
    camera.rotation = fromEuler({-60, 0, 0});
    // Changes the captured sky and draws a whole frame per call. The gradient's brightest colour
    // sums to 0.353 + 0.298 + 0.62 = 1.271, about 324 in bytes, so it can never reach the 450
    // threshold by itself; whatever passes is a star.
    const auto brightPixels = [&](float stars) {
        night.stars = stars;
        renderer_->beginFrame(kWidth, kHeight);
        renderer_->setCamera(camera);
        renderer_->setSky(night);
        renderer_->endFrame();
        const Bitmap frame = renderer_->readPixels();
        int count = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) count += brightness(frame.at(x, y)) > 450;
        return count;
    };
    EXPECT_EQ(brightPixels(0), 0);
    EXPECT_GT(brightPixels(1), 10);
}

TEST_F(OverlayRender, ParticlesGlowOrBlendWhereTheyAre) {
    CameraView camera;
    // The three colours are equal so the background is the same grey everywhere, about 77 when its
    // channels are summed. That leaves little room below the limit of 90 for any light spilling
    // from a particle.
    const Sky dark{.top = {0.1f, 0.1f, 0.1f}, .horizon = {0.1f, 0.1f, 0.1f}, .bottom = {0.1f, 0.1f, 0.1f}};
    const std::vector<Particle> glow{{.position = {-0.5f, 0, 3}, .size = 0.6f, .colour = {1, 1, 1, 1}}};
    const std::vector<Particle> red{{.position = {0.5f, 0, 3}, .size = 0.6f, .colour = {1, 0, 0, 1}}};
    renderer_->beginFrame(kWidth, kHeight);
    renderer_->setCamera(camera);
    renderer_->setSky(dark);
    renderer_->submitParticles(glow, {.additive = true});
    renderer_->submitParticles(red);
    const FrameStats stats = renderer_->endFrame();
    const Bitmap frame = renderer_->readPixels();
    const glm::ivec2 glowAt = pixelOf(camera, glow[0].position);
    const glm::ivec2 redAt = pixelOf(camera, red[0].position);
    // Half a unit sideways from both centres and half a unit above them.
    const glm::ivec2 between = pixelOf(camera, {0, 0.5f, 3});
    EXPECT_GT(brightness(frame.at(glowAt.x, glowAt.y)), 600);
    EXPECT_GT(frame.at(redAt.x, redAt.y).r, 200);
    EXPECT_LT(frame.at(redAt.x, redAt.y).g, 60);
    EXPECT_LT(brightness(frame.at(between.x, between.y)), 90) << "the soft dot fades out before its edge";
    EXPECT_EQ(stats.drawCalls, 3);  // sky and one per particle batch
}

TEST_F(OverlayRender, UiQuadsClipToTheirRectangleAndBatchByTexture) {
    const TextureHandle white = renderer_->createTexture(Bitmap::filled(4, 4, {255, 255, 255, 255}));
    renderer_->beginFrame(kWidth, kHeight);
    renderer_->setCamera({});
    UiQuad clipped = UiQuad::rect({0, 0}, {kWidth, kHeight}, {1, 0, 0, 1});
    clipped.clipped = true;
    // Cuts the full-canvas quad to x below 80. The samples at x = 40 and x = 120 fall on either
    // side of that edge.
    clipped.clipRect = {0, 0, kWidth / 2.0f, kHeight};
    renderer_->submitUiQuad(clipped);
    // The quads sit side by side along the bottom two rows, from x = 0 to 100. Pixel 61 belongs to
    // quad 30, which spans 60 to 62; the red quad lies beneath it, so blue there also shows that
    // submission order is kept.
    for (int i = 0; i < 50; ++i)
        renderer_->submitUiQuad(UiQuad::rect({2.0f * static_cast<float>(i), 0}, {2, 2}, {0, 0, 1, 1}, white));
    const FrameStats stats = renderer_->endFrame();
    const Bitmap frame = renderer_->readPixels();
    EXPECT_EQ(rgb(frame.at(kWidth / 4, kHeight / 2)), glm::ivec3(255, 0, 0));
    EXPECT_NE(rgb(frame.at(3 * kWidth / 4, kHeight / 2)), glm::ivec3(255, 0, 0));
    EXPECT_EQ(rgb(frame.at(61, kHeight - 1)), glm::ivec3(0, 0, 255));
    EXPECT_EQ(stats.drawCalls, 3);  // sky, the plain quad, the 50 textured quads in one draw
}

TEST_F(OverlayRender, SmoothTextureShownSmallSamplesItsMipmaps) {
    // Top half a checker of single black and white texels, bottom half blue. Shown at a quarter
    // of its size, the checker must read as its mean grey (an incomplete mipmap chain samples
    // black) and the blue must stay at the bottom (a level flipped the wrong way puts it on top).
    constexpr int kSize = 64;
    Bitmap image = Bitmap::filled(kSize, kSize, {0, 0, 255, 255});
    for (int y = 0; y < kSize / 2; ++y)
        for (int x = 0; x < kSize; ++x)
            image.set(x, y, (x + y) % 2 ? glm::u8vec4(255, 255, 255, 255) : glm::u8vec4(0, 0, 0, 255));
    // smooth is what this test is about: it shrinks 64 texels to 16 pixels, two halvings, so a
    // correct result has to come from a smaller mipmap level.
    const TextureHandle texture = renderer_->createTexture(image, {.smooth = true, .repeat = false});
    renderer_->beginFrame(kWidth, kHeight);
    renderer_->setCamera({});
    renderer_->submitUiQuad(UiQuad::rect({0, 0}, {kSize / 4, kSize / 4}, {1, 1, 1, 1}, texture));
    renderer_->endFrame();
    const Bitmap frame = renderer_->readPixels();
    // The quad fills rows 224 to 239. Rows 226 and 237 lie well inside its halves, away from the
    // middle where grey and blue blend.
    const glm::ivec3 top = rgb(frame.at(kSize / 8, kHeight - kSize / 4 + 2));
    const glm::ivec3 bottom = rgb(frame.at(kSize / 8, kHeight - 3));
    EXPECT_LE(distance(top, {128, 128, 128}), 12) << glm::to_string(top);
    EXPECT_LE(distance(bottom, {0, 0, 255}), 12) << glm::to_string(bottom);
}

TEST_F(OverlayRender, HundredsOfPartsCostAHandfulOfDrawCalls) {
    CameraView camera;
    camera.position = {0, 20, -40};
    // The direction from the camera to the origin, so the grid is centred in view.
    camera.rotation = lookRotation(-camera.position);
    const MeshHandle meshes[3] = {renderer_->createMesh(makeCube()), renderer_->createMesh(makeCylinder()),
                                  renderer_->createMesh(makeSphere())};
    renderer_->beginFrame(kWidth, kHeight);
    renderer_->setCamera(camera);
    int triangles = 0;
    // i % 3 picks the mesh and i % 2 the pattern, so all six pairs occur, 50 times each, in an
    // interleaved order. Few draw calls are possible only if the renderer groups parts itself.
    for (int i = 0; i < 300; ++i) {
        const int kind = i % 3;
        const Material material{
            .colour = {static_cast<float>(i % 7) / 7.0f, 0.5f, 1.0f - static_cast<float>(i % 5) / 5.0f, 1},
            .pattern = i % 2 ? PatternMode::Checker : PatternMode::None};
        const Vec3 at{static_cast<float>(i % 20) - 10.0f, 0, static_cast<float>(i / 20) - 7.0f};
        renderer_->submit(meshes[kind], material, glm::translate(Mat4(1.0f), at));
    }
    // 100 of each mesh: 12 for a cube, 128 for a cylinder and 960 for a sphere, 110,000 in all.
    // This relies on the generators' default segment counts. Shadow draws add nothing to the
    // counter.
    triangles += 100 * (12 + 4 * 32 + 2 * 32 * 15);
    // Behind the camera: culled, not drawn.
    renderer_->submit(meshes[0], {}, glm::translate(Mat4(1.0f), Vec3{0, 20, -50}));
    const FrameStats stats = renderer_->endFrame();
    // A culled part is counted apart and not among the items.
    EXPECT_EQ(stats.items, 300);
    EXPECT_EQ(stats.culledItems, 1);
    EXPECT_EQ(stats.triangles, triangles);
    // 3 shadow draws (one a mesh), 6 lit ones (a mesh with and without pattern), the sky.
    EXPECT_EQ(stats.drawCalls, 10);
}

// More parts of one mesh than a draw takes: each chunk must read its own materials.
TEST_F(OverlayRender, MaterialsFollowTheirPartsAcrossDrawChunks) {
    CameraView camera;
    camera.position = {0, 0, -30};
    const MeshHandle cube = renderer_->createMesh(makeCube());
    renderer_->beginFrame(kWidth, kHeight);
    renderer_->setCamera(camera);
    // The light shines along the view and casts no shadows, so what differs between parts is their
    // material.
    renderer_->setLight({.direction = vec3::forward, .shadows = false});
    const auto positionOf = [](int i) {
        return Vec3{static_cast<float>(i % 20) - 9.5f, static_cast<float>(i / 20) - 7.5f, 0};
    };
    // Only parts 10 and 290 are red, one near each end of the list. A chunk that started at part
    // 200 but read materials from the beginning would give part 290 the blue of part 90.
    for (int i = 0; i < 300; ++i) {
        const Vec4 colour = i == 10 || i == 290 ? Vec4(1, 0, 0, 1) : Vec4(0, 0, 1, 1);
        renderer_->submit(cube, {.colour = colour, .specular = 0},
                          glm::scale(glm::translate(Mat4(1.0f), positionOf(i)), Vec3(0.8f)));
    }
    renderer_->endFrame();
    const Bitmap frame = renderer_->readPixels();
    for (const int i : {10, 11, 289, 290}) {
        // The cubes are scaled to 0.8, so the centre of the face towards the camera is 0.4 nearer
        // than the cube's own centre.
        const glm::ivec2 p = pixelOf(camera, positionOf(i) - Vec3{0, 0, 0.4f});
        const glm::u8vec4 pixel = frame.at(p.x, p.y);
        const bool red = i == 10 || i == 290;
        EXPECT_EQ(pixel.r > pixel.b, red) << "part " << i << ": " << glm::to_string(rgb(pixel));
    }
}

// The old handle and the new one name the same slot, so a lookup by slot alone would draw the
// sphere in the cube's place. The renderer has to tell them apart and skip the old one.
TEST_F(OverlayRender, StaleMeshHandleIsSkippedAndReported) {
    const MeshHandle cube = renderer_->createMesh(makeCube());
    renderer_->destroyMesh(cube);
    const MeshHandle reused = renderer_->createMesh(makeSphere());
    EXPECT_EQ(reused.slot, cube.slot) << "the slot is reused";
    // Opened before the frame so that a message from either submit or endFrame is caught.
    LogCapture log;
    renderer_->beginFrame(kWidth, kHeight);
    renderer_->setCamera({.position = {0, 0, -3}});
    renderer_->submit(cube, {}, Mat4(1.0f));
    // An empty handle is the second of the two skipped items.
    renderer_->submit(MeshHandle{}, {}, Mat4(1.0f));
    renderer_->submit(reused, {}, Mat4(1.0f));
    const FrameStats stats = renderer_->endFrame();
    EXPECT_EQ(stats.skippedItems, 2);
    EXPECT_EQ(stats.items, 1);
    EXPECT_TRUE(log.contains("destroyed mesh handle"));
}

TEST_F(OverlayRender, BadResourcesAreRefusedWithALogLine) {
    LogCapture log;
    MeshData broken = makeCube();
    // The cube has 24 vertices, so the highest valid index is 23.
    broken.indices.back() = 999;
    EXPECT_TRUE(renderer_->createMesh(broken).empty());
    EXPECT_TRUE(renderer_->createTexture(Bitmap{}).empty());
    std::array<Bitmap, 6> faces;
    faces.fill(Bitmap::filled(4, 4, {0, 0, 0, 255}));
    // One face that is neither square nor the size of the others; the remaining five are valid.
    faces[3] = Bitmap::filled(4, 2, {0, 0, 0, 255});
    EXPECT_TRUE(renderer_->createCubeMap(faces).empty());
    EXPECT_TRUE(log.contains("past the last vertex"));
    EXPECT_TRUE(log.contains("square images of one size"));
}

TEST_F(OverlayRender, ScreenshotWritesTheFrameAsPng) {
    const std::filesystem::path path = std::filesystem::path(testing::TempDir()) / "render_screenshot.png";
    renderer_->beginFrame(kWidth, kHeight);
    renderer_->setCamera({});
    renderer_->submitUiQuad(UiQuad::rect({0, 0}, {10, 10}, {0, 1, 0, 1}));
    renderer_->endFrame();
    ASSERT_TRUE(renderer_->screenshot(path.string()));
    const std::optional<Bitmap> saved = loadBitmap(path.string());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->width(), kWidth);
    EXPECT_EQ(saved->height(), kHeight);
    // PNG is lossless, so the file must match the frame byte for byte, row order included. It also
    // shows that taking a screenshot leaves the frame readable.
    EXPECT_EQ(saved->pixels(), renderer_->readPixels().pixels());
    EXPECT_EQ(rgb(saved->at(2, kHeight - 2)), glm::ivec3(0, 255, 0));
    std::filesystem::remove(path);
}

// Phones run the same shaders as GLSL ES 3.00; desktop Mesa compiles that dialect too.
TEST_F(OverlayRender, EveryShaderBuildsInBothDialects) {
    // epoxy_gl_version returns ten times the major version plus the minor, so 43 is OpenGL 4.3,
    // where ES 3.00 shaders became part of core. Older contexts need the extension.
    const bool esShaders = epoxy_gl_version() >= 43 || epoxy_has_gl_extension("GL_ARB_ES3_compatibility");
    for (const gl::ShaderSource& source : gl::allShaders()) {
        EXPECT_TRUE(gl::Program::build(source, gl::GlslDialect::Desktop330)) << source.name;
        if (esShaders) {
            EXPECT_TRUE(gl::Program::build(source, gl::GlslDialect::Es300)) << source.name << " (ES)";
        }
    }
    // Skips only after the loop, so the desktop dialect has been checked by then; a failure
    // recorded there still fails the test.
    if (!esShaders) GTEST_SKIP() << "this context cannot compile GLSL ES 3.00";
}

}  // namespace
}  // namespace engine
