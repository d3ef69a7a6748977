// The render system drawing scene components through a real renderer on SDL's offscreen driver.
#include <glm/gtc/matrix_transform.hpp>

#include <unistd.h>

#include <filesystem>

#include "engine/anim/animation_system.h"
#include "engine/anim/particle_system.h"
#include "engine/base/log.h"
#include "engine/input/input.h"
#include "engine/render/mesh_file.h"
#include "engine/render/primitives.h"
#include "engine/render/scene/camera.h"
#include "engine/render/scene/lights.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/render/scene/render_system.h"
#include "engine/scene/registry.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"
#include "engine/ui/ui_system.h"
#include "tests/engine/render/render_fixture.h"

namespace engine {
namespace {

// Runs small scenes through whole frames and judges them by the pixels read back. SetUp gives the
// scene its input, UI, animation and render services and a camera; a test then adds nodes or
// changes the camera, calls frame() to step and draw, and looks up with pixelOf() where a world
// point landed. Where pixels alone cannot tell, the counts in the render system's lastFrame() show
// how many items and draw calls a frame took. The render system borrows the fixture's renderer, so
// it must let go of it before the scene is destroyed.
class RenderSystemDraw : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // A skip or fatal failure inside the base SetUp only returns from that function, so it has
        // to be asked for here before renderer_ is used. The pointers below then stay null.
        if (IsSkipped() || HasFatalFailure()) return;
        scene = std::make_unique<Scene>();
        input = &scene->addService<Input>();
        input->setScreenSize({kWidth, kHeight});
        scene->addService<ui::UiSystem>(*scene);
        scene->addService<AnimationSystem>();
        system = &scene->addService<render::RenderSystem>(*scene);
        system->setTarget(renderer_.get(), {kWidth, kHeight});
        Node& cameraNode = scene->createNode("Camera");
        // With no rotation the camera looks along +Z, so from here it faces the origin, and a
        // larger z is farther away.
        cameraNode.setLocalPosition({0, 0, -5});
        camera = &cameraNode.addComponent<render::Camera>();
        camera->clearMode = render::ClearMode::SolidColour;
        // 0.1 * 255 = 25.5, which is why the tests look for 26, 26, 26 where nothing is drawn.
        camera->clearColour = {0.1f, 0.1f, 0.1f, 1};
    }
    void TearDown() override {
        // system is null when SetUp returned early. Otherwise the renderer is detached first,
        // while the system, which lives in the scene, still exists.
        if (system) system->setTarget(nullptr, {kWidth, kHeight});
        scene.reset();
    }
    // Drawing happens inside Scene::frame, since the render system is one of the scene's services.
    // Each call therefore also moves time on by dt, and particles age with it.
    Bitmap frame(float dt = 1.0f / 60) {
        scene->frame(dt);
        return renderer_->readPixels();
    }
    // Uses the camera's view as it is at the call, so move or turn the camera first.
    glm::ivec2 pixelOf(Vec3 world) const { return RenderFixture::pixelOf(camera->view(), world); }

    // Owns the services and nodes that the three raw pointers below point to; they dangle once it
    // is reset.
    std::unique_ptr<Scene> scene;
    Input* input = nullptr;
    render::RenderSystem* system = nullptr;
    render::Camera* camera = nullptr;
};

TEST_F(RenderSystemDraw, MeshRenderersDrawAtTheirWorldPoseAndInactiveOnesDoNot) {
    Node& parent = scene->createNode("Parent");
    parent.setLocalPosition({1.2f, 0, 0});
    parent.setLocalScale(Vec3(0.5f));
    Node& child = scene->createNode("Cube", &parent);
    // The parent's scale shrinks the offset, 1.5 * 0.5 = 0.75, and x comes from the parent's
    // position alone.
    child.setLocalPosition({0, 1.5f, 0});  // world (1.2, 0.75, 0)
    auto& cube = child.addComponent<render::MeshRenderer>();
    cube.material.colour = {1, 0.42f, 0.545f, 1};
    cube.material.emission = {1, 0.42f, 0.545f};  // lit or not, it reads pink
    Node& sun = scene->createNode("Sun");
    sun.setLocalEulerAngles({50, 20, 0});
    sun.addComponent<render::DirectionalLight>();

    Bitmap image = frame();
    const glm::ivec2 at = pixelOf({1.2f, 0.75f, 0});
    EXPECT_GT(image.at(at.x, at.y).r, 200);
    EXPECT_LT(distance(rgb(image.at(2, 2)), {26, 26, 26}), 3) << "background is the clear colour";
    // Only the cube counts as an item; the sun and the camera do not.
    EXPECT_EQ(system->lastFrame().items, 1);

    // Only the parent is switched off, so the cube has to inherit the state to disappear.
    parent.setActive(false);
    image = frame();
    EXPECT_LT(distance(rgb(image.at(at.x, at.y)), {26, 26, 26}), 3);
    EXPECT_EQ(system->lastFrame().items, 0);
}

// A screen closed by the frame that opens the next one used to be drawn once more beneath it.
TEST_F(RenderSystemDraw, WhatIsDestroyedThisFrameIsNotDrawnInIt) {
    Node& cubeNode = scene->createNode("Cube");
    // Off to the side, so the panel over the centre does not cover it.
    cubeNode.setLocalPosition({1.2f, 0, 0});
    auto& cube = cubeNode.addComponent<render::MeshRenderer>();
    cube.material.emission = {1, 1, 1};
    Node& canvas = scene->createNode("Canvas");
    canvas.addComponent<ui::Canvas>();
    Node& panel = scene->createNode("Panel", &canvas);
    panel.addComponent<ui::UiRect>().setSizeDelta({200, 200});
    panel.addComponent<ui::Image>().setColour({1, 0, 0, 1});
    const glm::ivec2 centre{kWidth / 2, kHeight / 2};
    const glm::ivec2 cubeAt = pixelOf({1.2f, 0.3f, 0});
    Bitmap image = frame();
    // The setup has to be seen working first: had neither ever been drawn, the background checks
    // after the destroy would pass without proving anything.
    ASSERT_EQ(rgb(image.at(centre.x, centre.y)), glm::ivec3(255, 0, 0));
    ASSERT_GT(brightness(image.at(cubeAt.x, cubeAt.y)), 600);

    // One is drawn by the UI and the other as a mesh, so both ways of drawing must drop what was
    // destroyed.
    panel.destroy();
    cubeNode.destroy();
    image = frame();
    EXPECT_LT(distance(rgb(image.at(centre.x, centre.y)), {26, 26, 26}), 3);
    EXPECT_LT(distance(rgb(image.at(cubeAt.x, cubeAt.y)), {26, 26, 26}), 3);
    EXPECT_EQ(system->lastFrame().items, 0);
}

// Regression guard: shapes that differ only in a parameter must not share one cached GPU mesh.
TEST_F(RenderSystemDraw, PrimitivesOfDifferentParametersAreDifferentMeshes) {
    for (float x : {-1.0f, 1.0f}) {
        Node& n = scene->createNode("Ball");
        n.setLocalPosition({x, 0, 0});
        auto& ball = n.addComponent<render::MeshRenderer>();
        ball.setPrimitive("sphere");
        ball.shape.radius = x < 0 ? 0.3f : 0.7f;
        ball.material.emission = {1, 1, 1};
    }
    const Bitmap image = frame();
    // Half a unit up lies beyond the radius of 0.3 and within the radius of 0.7. With a shared
    // mesh the two probes would read alike.
    const glm::ivec2 small = pixelOf({-1, 0.5f, 0});
    const glm::ivec2 large = pixelOf({1, 0.5f, 0});
    EXPECT_LT(brightness(image.at(small.x, small.y)), 200) << "0.5 m up is outside the small ball";
    EXPECT_GT(brightness(image.at(large.x, large.y)), 600) << "and inside the large one";
}

TEST_F(RenderSystemDraw, PartsOfEverySizeShareOneBatchPerPrimitive) {
    // A frame without parts gives the number of draw calls to subtract, so the check below counts
    // only what the parts add.
    frame();
    const int sky = system->lastFrame().drawCalls;
    for (int i = 0; i < 40; ++i) {
        Node& n = scene->createNode("Part");
        // Eight columns and five rows, x from -1.4 to 1.4 and y from -0.8 to 0.8, spread in front
        // of the camera.
        n.setLocalPosition(
            {static_cast<float>(i % 8) * 0.4f - 1.4f, static_cast<float>(i / 8) * 0.4f - 0.8f, 0});
        auto& part = n.addComponent<render::MeshRenderer>();
        part.setPrimitive(i % 2 ? "cube" : "plane");
        // The first side grows from 0.1 to 0.1 + 0.005 * 39 = 0.295, so no two parts are the same
        // size. A mesh or a draw call per size would break the count of two.
        part.shape.size = {0.1f + 0.005f * static_cast<float>(i), 0.2f, 0.1f};
        part.shape.planeSize = {0.3f, 0.1f + 0.005f * static_cast<float>(i)};
    }
    frame();
    EXPECT_EQ(system->lastFrame().items, 40);
    EXPECT_EQ(system->lastFrame().drawCalls, sky + 2) << "one batch of cubes, one of planes";
}

TEST_F(RenderSystemDraw, BurstParticlesShowUntilTheirLivesEnd) {
    Node& node = scene->createNode("Sparks");
    auto& sparks = node.addComponent<ParticleSystem>();
    sparks.settings.rate = 0;
    sparks.settings.looping = false;
    // Forty particles at time 0. With a rate of 0 and no looping, none follow them.
    sparks.settings.bursts = {{0, 40}};
    // Equal ends of the range give all of them the same life, so they go out together. No speed
    // and a point emitter keep them stacked on the probed pixel.
    sparks.settings.lifetime = {0.5f, 0.5f};
    sparks.settings.speed = {0, 0};
    sparks.settings.size = {0.6f, 0.6f};
    sparks.settings.shape = EmitterShape::Point;
    sparks.settings.startColour = sparks.settings.endColour = {1, 1, 1, 1};
    sparks.play();

    const glm::ivec2 at = pixelOf({0, 0, 0});
    EXPECT_GT(brightness(frame().at(at.x, at.y)), 600);
    // The frame already drawn and these 40 make 41 / 60, about 0.68 s, which is past the life of
    // 0.5 s.
    for (int i = 0; i < 40; ++i) scene->frame(1.0f / 60);
    EXPECT_LT(brightness(frame().at(at.x, at.y)), 100);
}

TEST_F(RenderSystemDraw, SkyBoxSwitchesAtRunTime) {
    camera->clearMode = render::ClearMode::SkyBox;
    camera->node().setLocalEulerAngles({-60, 0, 0});  // looking up, into the top colour
    camera->setSkyBox(render::SkyBox::preset("day"));
    const glm::ivec2 centre{kWidth / 2, kHeight / 2};
    const glm::ivec3 day = rgb(frame().at(centre.x, centre.y));
    // Nothing but the sky box changes between the two frames, so colours kept from the first would
    // show as day again.
    camera->setSkyBox(render::SkyBox::preset("night"));
    const glm::ivec3 night = rgb(frame().at(centre.x, centre.y));
    // The view is tilted 60 degrees, not straight up, so some of the horizon colour can mix in and
    // the match is loose.
    EXPECT_LT(distance(day, {0x7E, 0xC8, 0xF8}), 25) << day.r << "," << day.g << "," << day.b;
    EXPECT_LT(distance(night, {0x1B, 0x2A, 0x5A}), 40) << night.r << "," << night.g << "," << night.b;
}

TEST_F(RenderSystemDraw, UiImagesUploadAgainWhenTheyChange) {
    Node& canvas = scene->createNode("Canvas");
    canvas.addComponent<ui::Canvas>();
    Node& panel = scene->createNode("Panel", &canvas);
    panel.addComponent<ui::UiRect>().setSizeDelta({1080, 1920});
    // 4 * 4 pixels of four bytes each make the 64 bytes.
    auto image = std::make_shared<Bitmap>(4, 4, std::vector<std::uint8_t>(64, 255));
    const std::vector<std::uint8_t> red{255, 0, 0, 255};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) image->write(x, y, 1, 1, red);
    // The sprite shares this bitmap with the test, which goes on writing to it after the first
    // upload.
    panel.addComponent<ui::Image>().setSprite({image, {0, 0, 0, 0}, {0, 0, 0, 0}});

    EXPECT_EQ(rgb(frame().at(kWidth / 2, kHeight / 2)), glm::ivec3(255, 0, 0));
    const std::vector<std::uint8_t> blue{0, 0, 255, 255};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) image->write(x, y, 1, 1, blue);
    // The component still holds the same bitmap at the same address, so comparing pointers would
    // not reveal the change; the write itself has to lead to a new upload.
    EXPECT_EQ(rgb(frame().at(kWidth / 2, kHeight / 2)), glm::ivec3(0, 0, 255));
}

// Far parts melt into the sky on show, whichever sky box it is, unless the fog has a colour.
TEST_F(RenderSystemDraw, FogTakesTheHorizonOfTheSkyBoxUnlessColoured) {
    camera->clearMode = render::ClearMode::SkyBox;
    camera->setSkyBox(render::SkyBox::preset("sunset"));
    auto& fog = camera->node().addComponent<render::Fog>();
    fog.start = 5;
    fog.end = 30;
    Node& far = scene->createNode("Far");
    far.setLocalPosition({0, 0, 60});
    far.setLocalScale(Vec3(20));
    // A green unlike any of the fog colours tried below, so a part that the fog missed would stand
    // out.
    far.addComponent<render::MeshRenderer>().material.colour = {0.2f, 0.8f, 0.3f, 1};
    // Scaled by 20, the cube has its front at 60 - 10 = 50. That is 55 from the camera at -5, far
    // beyond the fog's end at 30, so only the fog colour should be left.
    const glm::ivec2 at = pixelOf({0, 0, 50});
    const glm::ivec3 horizon = rgb(render::SkyBox::preset("sunset")->gradientSettings().horizon);
    EXPECT_LE(distance(rgb(frame().at(at.x, at.y)), horizon), 3);
    fog.colour = Vec3(0, 0, 1);
    EXPECT_LE(distance(rgb(frame().at(at.x, at.y)), {0, 0, 255}), 3);
    // A sky box whose lighting names a fog colour gives it to an uncoloured fog.
    fog.colour.reset();
    Resources& resources = scene->resources();
    // The gradient is still the sunset one, so falling back to its horizon would give the wrong
    // colour here.
    camera->setSkyBox(render::SkyBox::parse(
        Json::parse(R"({"preset": "sunset", "lighting": {"fog": "#C08060"}})"), "inline", resources));
    EXPECT_LE(distance(rgb(frame().at(at.x, at.y)), {0xC0, 0x80, 0x60}), 3);
}

TEST_F(RenderSystemDraw, CubeMapSkyBoxShowsTheFaceInView) {
    std::array<std::shared_ptr<const Bitmap>, 6> faces;
    // The faces go +X, -X, +Y, -Y, +Z, -Z, so red at index 0 is +X and magenta at index 4 is +Z.
    const glm::u8vec4 colours[6] = {{255, 0, 0, 255},   {0, 255, 0, 255},   {0, 0, 255, 255},
                                    {255, 255, 0, 255}, {255, 0, 255, 255}, {0, 255, 255, 255}};
    for (size_t i = 0; i < 6; ++i) {
        std::vector<std::uint8_t> rgba;
        for (int p = 0; p < 16; ++p) rgba.insert(rgba.end(), {colours[i].r, colours[i].g, colours[i].b, 255});
        faces[i] = std::make_shared<Bitmap>(4, 4, std::move(rgba));
    }
    camera->clearMode = render::ClearMode::SkyBox;
    camera->setSkyBox(render::SkyBox::cubeMap(faces));
    EXPECT_LT(distance(rgb(frame().at(kWidth / 2, kHeight / 2)), {255, 0, 255}), 8) << "+Z face ahead";
    // A quarter turn about Y swings the view from +Z to +X.
    camera->node().setLocalEulerAngles({0, 90, 0});
    EXPECT_LT(distance(rgb(frame().at(kWidth / 2, kHeight / 2)), {255, 0, 0}), 8) << "+X face to the right";
}

TEST_F(RenderSystemDraw, MeshFilesAndTexturesByAssetPath) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto root =
        std::filesystem::temp_directory_path() / ("altrix-render-assets-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "Meshes");
    std::filesystem::create_directories(root / "Textures");
    ASSERT_TRUE(saveMesh((root / "Meshes/Block.amesh").string(), makeCube()));
    ASSERT_TRUE(savePng((root / "Textures/Red.png").string(), Bitmap::filled(8, 8, {255, 40, 40, 255})));
    // Asset paths are looked up below this root and are written without the file's extension, as
    // in Meshes/Block for Block.amesh.
    scene->resources().addRoot(root);

    Node& block = scene->createNode("Block");
    auto& r = block.addComponent<render::MeshRenderer>();
    r.shape.mesh = "Meshes/Block";
    r.material.texture = "Textures/Red";
    // The block has no emission, so its texture needs a light to read as bright red.
    scene->createNode("Sun").setLocalEulerAngles({20, 10, 0});
    scene->find("Sun")->addComponent<render::DirectionalLight>();
    Node& broken = scene->createNode("Broken");
    broken.setLocalPosition({1.5f, 0, 0});
    broken.addComponent<render::MeshRenderer>().shape.mesh = "Meshes/Missing";

    // Starts before the first draw, so that a report made while drawing is caught.
    LogCapture log;
    Bitmap image = frame();
    // Its pixels are not needed; it gives the missing mesh a second chance to be reported.
    frame();
    const glm::ivec3 centre = rgb(image.at(kWidth / 2, kHeight / 2));
    EXPECT_GT(centre.r, 200);
    EXPECT_LT(centre.g, 150);
    EXPECT_EQ(system->lastFrame().items, 1) << "the missing mesh is skipped";
    const auto first = log.text().find("Meshes/Missing");
    EXPECT_NE(first, std::string::npos);
    // Searching again from just past the first hit finds any second report.
    EXPECT_EQ(log.text().find("Meshes/Missing", first + 1), std::string::npos)
        << "reported once, not every frame";
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace engine
