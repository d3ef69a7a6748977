// The prop templates drawn on a course floor under the day sky, written for review to
// <build>/screenshots/props_<group>.png: the killing parts must read at a glance by their red
// glow, the rewards by their gold.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/screenshot.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/render/scene/camera.h"
#include "engine/render/scene/lights.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/render/scene/sky_box.h"
#include "engine/scene/resources.h"
#include "tests/game/props/prop_scene.h"

using engine::Vec3;
using game::test::PropScene;

namespace {

// Here yaw is in degrees and is added to the template's own angles, so 0 keeps the prop as the
// template turns it.
struct Placement {
    const char* prop;
    Vec3 position;
    float yaw;
};

// Pixels within `tolerance` (per channel) of a colour.
int pixelsNear(const engine::Bitmap& image, Vec3 rgb, int tolerance) {
    int count = 0;
    // Pixels are four bytes each, of which the fourth is ignored. The i + 3 bound keeps the reads
    // inside the buffer and makes an empty image count 0.
    for (size_t i = 0; i + 3 < image.pixels().size(); i += 4) {
        const Vec3 p(image.pixels()[i], image.pixels()[i + 1], image.pixels()[i + 2]);
        const Vec3 d = glm::abs(p - rgb);
        // All three channels must be close at once. For the colour 255, 51, 68 and a tolerance of
        // 60 this accepts red from 195, green up to 111 and blue from 8 to 128.
        if (d.x <= tolerance && d.y <= tolerance && d.z <= tolerance) ++count;
    }
    return count;
}

// Builds the whole stage, lets it run for the given seconds and only then takes the picture, so
// that time chooses the pose in which moving props are seen. The scene ends with the call; the
// result carries the image and the status, and the caller must check the status before reading
// pixels.
engine::ScreenshotResult photograph(const std::string& group, const std::vector<Placement>& placements,
                                    Vec3 eye, Vec3 target, double seconds) {
    PropScene s("gallery-" + group);
    s.scene.resources().addRoot(std::filesystem::path(ALTRIX_SOURCE_DIR) / "assets");
    engine::Node& camera = s.scene.createNode("Main Camera");
    camera.setPosition(eye);
    camera.lookAt(target);
    auto& view = camera.addComponent<engine::render::Camera>();
    view.fieldOfView = 50;
    view.main = true;
    view.setSkyBox(engine::render::SkyBox::preset("day"));
    engine::Node& sun = s.scene.createNode("Sun");
    sun.setLocalEulerAngles({52, -35, 0});
    sun.addComponent<engine::render::DirectionalLight>();
    engine::Node& floor = s.scene.createNode("Floor");
    // The slab is 0.5 m thick, so a centre at -0.25 puts its top at y = 0, the height at which
    // standing props are placed. Along z it reaches from -9 to 21.
    floor.setPosition({0, -0.25f, 6});
    floor.addComponent<engine::BoxCollider>().setSize({30, 0.5f, 30});
    auto& look = floor.addComponent<engine::render::MeshRenderer>();
    // The drawn box repeats the collider's size; if one changes without the other, props will seem
    // to float or sink.
    look.shape.size = {30, 0.5f, 30};
    look.material.colour = {1, 1, 1, 1};
    look.material.pattern = engine::PatternMode::Checker;
    look.material.secondColour = {0.81f, 0.91f, 1, 1};
    look.material.patternScale = 10;
    for (const Placement& p : placements) {
        engine::Node* prop = s.scene.instantiate(std::string("Props/") + p.prop);
        EXPECT_NE(prop, nullptr) << p.prop;
        // A missing template fails the test but not the picture: the other props are still placed
        // and drawn.
        if (!prop) continue;
        prop->setPosition(p.position);
        // Setting the yaw alone would wipe out a rotation that the template needs to stand
        // correctly.
        prop->setLocalEulerAngles(prop->localEulerAngles() + Vec3(0, p.yaw, 0));
    }
    s.runTo(seconds);
    const auto folder = std::filesystem::path(ALTRIX_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(folder);
    engine::ScreenshotRequest request;
    request.path = (folder / ("props_" + group + ".png")).string();
    // The frame number is counted from the start of the scene, and runTo has already used up many,
    // so the request has to lie ahead of the current count.
    request.frame = s.scene.time().frameCount + 2;
    request.width = 960;
    request.height = 640;
    return engine::renderHeadlessScreenshot(s.scene, request);
}

}  // namespace

TEST(PropGallery, HazardsShowTheirRedKillingParts) {
    const std::vector<Placement> hazards = {
        {"Axe", {-7, 5.5f, 10}, 0},       {"Blade", {0, 0, 10}, 0},     {"Laser", {7, 0.5f, 10}, 0},
        {"ElectricShock", {-7, 0, 4}, 0}, {"Hydropress", {0, 0, 4}, 0}, {"Hammer", {7, 5, 4}, 0},
        {"NailProp", {-7, 0, -1}, 0},     {"Spin", {0, 0, -1}, 0},      {"Knife", {7, 0.6f, -1}, 0},
    };
    const auto shot = photograph("hazards", hazards, {0, 11, -13}, {0, 1.5f, 5}, 3.2);
    // A machine without graphics fails here with the reason given, so a missing picture cannot
    // pass for a good one.
    if (shot.status == engine::ScreenshotResult::Status::NoGraphics) FAIL() << shot.error;
    ASSERT_EQ(shot.status, engine::ScreenshotResult::Status::Taken) << shot.error;
    // The image has 614,400 pixels, so 200 is about 0.03 percent: the bound shows that the glow is
    // present, not how large each part is.
    EXPECT_GT(pixelsNear(shot.image, {255, 51, 68}, 60), 200) << "red glowing killing parts";
}

TEST(PropGallery, RewardsAndLoosePropsShowTheirColours) {
    const std::vector<Placement> props = {
        {"GoldCoin", {-4, 1, 2}, 0},    {"GoldCoin", {-2.5f, 1, 2}, 40},   {"Key", {0, 1, 2}, 0},
        {"ResetBall", {3.5f, 0, 2}, 0}, {"BallConversion", {-4, 0, 6}, 0}, {"Resurgence", {0, 0, 6}, 0},
        {"Box", {3, 0.6f, 6}, 20},      {"Tong", {5, 0.65f, 6}, 0},        {"StoneQiu", {0, 1, 10}, 0},
    };
    const auto shot = photograph("rewards", props, {0, 5, -6}, {0, 1, 5}, 0.4);
    if (shot.status == engine::ScreenshotResult::Status::NoGraphics) FAIL() << shot.error;
    ASSERT_EQ(shot.status, engine::ScreenshotResult::Status::Taken) << shot.error;
    // Blue must be at most 120, so the white of the floor, with 255, does not count as gold.
    EXPECT_GT(pixelsNear(shot.image, {255, 201, 60}, 60), 100) << "gold coins and key";
}

TEST(PropGallery, MovingPlatformsAndPushersReadAtAGlance) {
    const std::vector<Placement> props = {
        {"SpinMove", {-8, 0.35f, 4}, 0}, {"Seesaw", {-2.5f, 0, 6}, 0}, {"MoveBlock", {3, 0.3f, 2}, 0},
        {"UFOMove", {8, 1, 8}, 0},       {"Spring", {-5, 0, -2}, 0},   {"Spring", {-3.5f, 0, -1}, 0},
        {"Obj_Spring", {0, 0, -2}, 0},   {"Magnetic", {6, 0, -1}, 0},  {"Wind", {-14, 0, 14}, 0},
        {"Updraft", {3, 0, 12}, 0},
    };
    // Three seconds give the platforms time to leave their starting poses before the picture.
    const auto shot = photograph("movers", props, {0, 11, -14}, {0, 1.5f, 5}, 3.0);
    if (shot.status == engine::ScreenshotResult::Status::NoGraphics) FAIL() << shot.error;
    ASSERT_EQ(shot.status, engine::ScreenshotResult::Status::Taken) << shot.error;
    // Red separates this cyan from the floor: it must lie between 74 and 174, while white has 255
    // and the pale squares, at 0.81, about 207. The tolerance of 50 is tighter than for the other
    // groups, and a larger one would move that limit toward the pale squares.
    EXPECT_GT(pixelsNear(shot.image, {124, 245, 255}, 50), 200) << "glowing cyan carriers and air";
}
