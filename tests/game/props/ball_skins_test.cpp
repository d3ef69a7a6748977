// The animated ball skins (their real templates) against the "Ball_Anim" emissions of the player
// ball: shells open and close by 0.1-second moves, flames follow every emission, the water skin's
// wheels turn; every live copy reacts together, a plain skin not at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/screenshot.h"
#include "engine/render/scene/camera.h"
#include "engine/render/scene/lights.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/render/scene/render_system.h"
#include "engine/render/scene/sky_box.h"
#include "engine/scene/node.h"
#include "engine/scene/resources.h"
#include "game/core/EventName.h"
#include "tests/engine/audio/test_wav.h"
#include "tests/game/props/prop_scene.h"

using namespace game;
using engine::Vec3;
using game::test::caseName;
using game::test::PropScene;

namespace {

struct SkinScene {
    explicit SkinScene(const std::string& name) : s(name) {
        testwav::writeWav(s.dir / "assets/Audio/Open_Ball.wav");
        s.scene.resources().addRoot(std::filesystem::path(ALTRIX_SOURCE_DIR) / "assets");
    }
    engine::Node& skin(const std::string& path) {
        engine::Node* n = s.scene.instantiate(path);
        if (!n) throw std::runtime_error(path + " cannot be built");
        return *n;
    }
    void emit(std::optional<std::string> arg) {
        EventMgr::Instance().Emit(EventName::Ball_Anim, arg ? engine::Value(*arg) : engine::Value());
        s.run(0.12);  // the shell moves take 0.1 s
    }
    PropScene s;
};

// One step of a skin's table: the emission (empty: none) and the state it leaves.
struct Step {
    std::string arg;
    float open;  // 0 closed, 1 at the open positions
    bool flame;
};

struct SkinCase {
    const char* skin;
    std::vector<std::string> leftParts, rightParts;  // moving pieces under child 0
    std::vector<float> openX;                        // open local x of the left pieces (right: mirrored)
    std::vector<std::string> flames;                 // paths under child 0
    std::vector<Step> steps;
    int openSounds;
};

const std::vector<Step> kShellSteps = {
    {EventName::Open_Ball_Anim, 1, true},
    {"", 1, false},  // slow in flight: no flame
    {EventName::Open_Ball_Fire, 1, true},
    {EventName::Close_Ball_Anim, 0, false},
    {EventName::Close_Ball_Anim, 0, false},
    {EventName::Open_Ball_Fire, 0, true},  // fast on the ground
    {"", 0, false},
};

const SkinCase kCases[] = {
    {"Skins/Sky/Ball_Skin1", {"Ball_Left"}, {"Ball_Right"}, {0.25f}, {"tail_gas"}, kShellSteps, 1},
    {"Skins/Sky/Ball_Skin2",
     {"gj1", "gj2", "gj3"},
     {"gj4", "gj5", "gj6"},
     {0.15f, 0.45f, 0.55f},
     {"gj3/#0", "gj6/#0"},
     kShellSteps,
     1},
    {"Skins/Sky/Ball_Skin3",
     {},
     {},
     {},
     {"tail_gas"},
     {{EventName::Open_Ball_Anim, 0, true},
      {"", 0, false},
      {EventName::Open_Ball_Fire, 0, true},
      {EventName::Close_Ball_Anim, 0, false}},
     0},
};

TEST(BallSkins, FollowTheBallAnimEmissions) {
    for (const SkinCase& c : kCases) {
        SCOPED_TRACE(c.skin);
        SkinScene t(caseName() + std::to_string(&c - kCases));
        // Two live copies, as the player's ball and a checkpoint's marker.
        engine::Node* copies[] = {&t.skin(c.skin), &t.skin(c.skin)};
        for (engine::Node* copy : copies)
            for (const std::string& f : c.flames) EXPECT_FALSE(copy->child(0)->find(f)->activeSelf()) << f;
        for (const Step& step : c.steps) {
            SCOPED_TRACE("after " + (step.arg.empty() ? std::string("no argument") : step.arg));
            t.emit(step.arg.empty() ? std::nullopt : std::optional<std::string>(step.arg));
            for (engine::Node* copy : copies) {
                engine::Node& model = *copy->child(0);
                for (size_t i = 0; i < c.leftParts.size(); ++i) {
                    EXPECT_NEAR(model.find(c.leftParts[i])->localPosition().x, -c.openX[i] * step.open,
                                1e-4f);
                    EXPECT_NEAR(model.find(c.rightParts[i])->localPosition().x, c.openX[i] * step.open,
                                1e-4f);
                }
                for (const std::string& f : c.flames) EXPECT_EQ(model.find(f)->activeSelf(), step.flame) << f;
            }
        }
        EXPECT_EQ(t.s.plays("Open_Ball"), c.openSounds * 2) << "one per copy and opening";
    }
}

TEST(BallSkins, APlainSkinDoesNotListenAndADestroyedOneStopsListening) {
    SkinScene t(caseName());
    t.skin("Skins/Sky/Ball_Skin0");
    EXPECT_FALSE(EventMgr::Instance().HasListeners(EventName::Ball_Anim));
    t.skin("Skins/Sky/Ball_Skin1").destroy();
    t.s.run(0.05);
    t.emit(std::string(EventName::Open_Ball_Anim));  // would reach a freed component
    EXPECT_EQ(t.s.plays("Open_Ball"), 0);
}

TEST(BallSkins, TheWaterSkinsWheelsTurnOnceEveryTwoSeconds) {
    SkinScene t(caseName());
    engine::Node& model = *t.skin("Skins/Water/Ball_Skin_water3").child(0);
    engine::Node* wheels[] = {model.child(1), model.child(2)};
    const engine::Quat start[] = {wheels[0]->localRotation(), wheels[1]->localRotation()};
    const struct {
        double t;
        float degrees;  // turned since the start, about the axle
    } rows[] = {{0.5, 90}, {1.0, 180}, {1.5, 90}, {2.0, 0}, {3.0, 180}};
    for (const auto& row : rows) {
        t.s.runTo(row.t);
        for (int w = 0; w < 2; ++w) {
            EXPECT_NEAR(game::test::angleBetween(wheels[w]->localRotation(), start[w]), row.degrees, 3)
                << "wheel " << w << " t=" << row.t;
            EXPECT_NEAR(std::abs(glm::dot(wheels[w]->up(), model.right())), 1, 1e-3f) << "about the axle";
        }
    }
}

}  // namespace

namespace {

// The animated skins in a row on a floor, as the chase camera sees a ball from behind, closed
// and then in flight, written for review to <build>/screenshots/skins_<state>.png.
TEST(BallSkins, OpenShellsAndFlamesShowFromBehind) {
    SkinScene t(caseName());
    auto& scene = t.s.scene;
    engine::Node& camera = scene.createNode("Main Camera");
    camera.setPosition({0, 1.6f, -3.2f});
    camera.lookAt({0, 0.5f, 1.5f});
    auto& view = camera.addComponent<engine::render::Camera>();
    view.fieldOfView = 60;
    view.main = true;
    view.setSkyBox(engine::render::SkyBox::preset("day"));
    engine::Node& sun = scene.createNode("Sun");
    sun.setLocalEulerAngles({52, -35, 0});
    sun.addComponent<engine::render::DirectionalLight>();
    engine::Node& floor = scene.createNode("Floor");
    floor.setPosition({0, -0.8f, 4});
    auto& look = floor.addComponent<engine::render::MeshRenderer>();
    look.shape.size = {12, 0.5f, 12};
    look.material.colour = {1, 1, 1, 1};
    const char* skins[] = {"Skins/Sky/Ball_Skin1", "Skins/Sky/Ball_Skin2", "Skins/Sky/Ball_Skin3",
                           "Skins/Water/Ball_Skin_water3"};
    for (int i = 0; i < 4; ++i) t.skin(skins[i]).setPosition({-2.4f + 1.6f * i, 0, 2.2f});
    const auto folder = std::filesystem::path(ALTRIX_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(folder);
    for (const bool open : {false, true}) {
        if (open) t.emit(std::string(EventName::Open_Ball_Anim));
        for (int i = 0; i < 10; ++i)
            t.emit(open ? std::optional<std::string>(EventName::Open_Ball_Fire) : std::nullopt);
        engine::ScreenshotRequest request;
        request.path = (folder / (std::string("skins_") + (open ? "open" : "closed") + ".png")).string();
        request.frame = scene.time().frameCount + 2;
        request.width = 960;
        request.height = 540;
        const auto shot = engine::renderHeadlessScreenshot(scene, request);
        if (shot.status == engine::ScreenshotResult::Status::NoGraphics) GTEST_SKIP() << shot.error;
        ASSERT_EQ(shot.status, engine::ScreenshotResult::Status::Taken) << shot.error;
    }
}

}  // namespace
