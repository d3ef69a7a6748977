/*
 * Renders the sky course headlessly and judges each picture by the mean colour of chosen
 * rectangles, not by exact pixels. Each test builds the course, sets up a sky box or a break, asks
 * for a screenshot a few frames ahead of the scene's current frame, and checks that it was taken
 * before reading its pixels. The sky tests compare colours within a picture, between pictures or
 * with the sky's own gradient; the break test compares two moments of one run.
 */
#include <gtest/gtest.h>

#include "engine/app/screenshot.h"
#include "engine/render/scene/camera.h"
#include "game/core/EventName.h"
#include "game/core/LoadMgr.h"
#include "game/play/SkyBoxMood.h"
#include "tests/game/play/sky_course.h"

using namespace game;
using skytest::SkyCourse;

namespace {

// Averages the first three bytes of each pixel, on a 0 to 255 scale, from (x0, y0) up to but not
// including (x1, y1). The rectangle must lie inside the image and hold at least one pixel, as the
// sum is divided by the pixel count.
engine::Vec3 meanColour(const engine::Bitmap& image, int x0, int y0, int x1, int y1) {
    engine::Vec3 sum(0);
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            // Rows follow one another at four bytes a pixel: in an image 100 wide, x = 3 and y = 2
            // start at byte (2 * 100 + 3) * 4 = 812.
            const uint8_t* p = &image.pixels()[(static_cast<size_t>(y) * image.width() + x) * 4];
            sum += engine::Vec3(p[0], p[1], p[2]);
            ++n;
        }
    return sum / static_cast<float>(n);
}

}  // namespace

// The start pose under each sky box of both courses (the water boxes shown on the sky course),
// written for review to <build>/screenshots/sky_start_<box>.png.
TEST_F(SkyCourse, TheStartPoseShowsTheCourseUnderEachSkyBox) {
    Game_Scene& sky = build(1);
    const Game_SkyBox& catalogue = LoadMgr::Instance().game_SkyBox;
    std::vector<std::string> boxes = catalogue.SkyBox_Skin;
    boxes.insert(boxes.end(), catalogue.SkyBox_Skin_Water.begin(), catalogue.SkyBox_Skin_Water.end());
    std::vector<engine::Vec3> skies;
    const auto folder = std::filesystem::path(ALTRIX_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(folder);
    for (size_t i = 0; i < boxes.size(); ++i) {
        SCOPED_TRACE(boxes[i]);
        // The event takes an index into SkyBox_Skin, which fills the front of boxes, so i fits
        // both lists; the water boxes lie beyond that range and are shown by path.
        if (i < catalogue.SkyBox_Skin.size())
            EventMgr::Instance().Emit(EventName::updateSkyBox, static_cast<int32_t>(i));
        else
            ShowSkyBox(*sky._camera->getComponent<engine::render::Camera>(), sky.node(), boxes[i]);
        engine::ScreenshotRequest request;
        const std::string name = std::filesystem::path(boxes[i]).filename().string();
        request.path = (folder / ("sky_start_" + name + ".png")).string();
        request.frame = scene->time().frameCount + 3;
        const engine::ScreenshotResult shot = engine::renderHeadlessScreenshot(*scene, request);
        if (shot.status == engine::ScreenshotResult::Status::NoGraphics) FAIL() << shot.error;
        ASSERT_EQ(shot.status, engine::ScreenshotResult::Status::Taken) << shot.error;
        const engine::Bitmap& image = shot.image;
        skies.push_back(meanColour(image, 0, 0, image.width(), image.height() / 8));
        const engine::Vec3 course = meanColour(image, image.width() * 2 / 5, image.height() * 3 / 4,
                                               image.width() * 3 / 5, image.height() * 7 / 8);
        EXPECT_GT(glm::distance(course, skies.back()), 30) << "the course floor, not sky, below the ball";
    }
    // Starting j after i keeps a box from being compared with itself and takes each pair once: six
    // boxes would give 15 pairs.
    for (size_t i = 0; i < skies.size(); ++i)
        for (size_t j = i + 1; j < skies.size(); ++j)
            EXPECT_GT(glm::distance(skies[i], skies[j]), 25) << boxes[i] << " and " << boxes[j] << " differ";
}

// In play the camera looks down at the ball, so only the lower sky shows above the course: each
// sky box still shows its own top colour there, not a band of its pale horizon.
TEST_F(SkyCourse, ThePlayViewShowsEachSkysTopColour) {
    Game_Scene& sky = build(1);
    const Game_SkyBox& catalogue = LoadMgr::Instance().game_SkyBox;
    std::vector<std::string> boxes = catalogue.SkyBox_Skin;
    boxes.insert(boxes.end(), catalogue.SkyBox_Skin_Water.begin(), catalogue.SkyBox_Skin_Water.end());
    engine::render::Camera& lens = *sky._camera->getComponent<engine::render::Camera>();
    const engine::Vec3 toBall = sky._playerBall->position() - sky._camera->position();
    sky._camera->setRotation(engine::lookRotation(engine::normalized(toBall)));
    for (const std::string& box : boxes) {
        SCOPED_TRACE(box);
        ShowSkyBox(lens, sky.node(), box);
        const engine::Sky& gradient = lens.skyBox()->gradientSettings();
        engine::ScreenshotRequest request;
        request.frame = scene->time().frameCount + 2;
        const engine::ScreenshotResult shot = engine::renderHeadlessScreenshot(*scene, request);
        if (shot.status == engine::ScreenshotResult::Status::NoGraphics) GTEST_SKIP() << shot.error;
        ASSERT_EQ(shot.status, engine::ScreenshotResult::Status::Taken) << shot.error;
        const engine::Vec3 top = meanColour(shot.image, 0, 0, shot.image.width(), shot.image.height() / 10);
        // The gradient's colours are scaled by 255 to match the image's bytes. The test asks only
        // which of the two colours is nearer, so the top of the picture need not match the
        // gradient exactly.
        EXPECT_LT(glm::distance(top, gradient.top * 255.0f), glm::distance(top, gradient.horizon * 255.0f))
            << "the top of the screen shows " << top.x << ", " << top.y << ", " << top.z;
    }
}

// A break flashes white over the ball, then its shards scatter in the skin's colours; both moments
// are written for review to <build>/screenshots/break_flash.png and break_shards.png.
TEST_F(SkyCourse, ABreakFlashesAndScattersTheSkinsShards) {
    build(1);
    startLevel();
    seconds(0.6f);
    engine::Node& hazard = scene->createNode("Saw");
    hazard.setTag("broken");
    hazard.addComponent<engine::BoxCollider>().setSize({2, 0.4f, 2});
    const engine::Vec3 at = ballNode().position();
    hazard.setPosition(at - engine::Vec3(0, 0.6f, 0));
    // At its old height the ball's bottom, 0.55 below its centre, would already be inside the
    // hazard, whose top is 0.6 - 0.2 = 0.4 below. Raised by 0.3, the ball starts 0.15 above the
    // hazard and drops onto it.
    ballNode().setPosition(at + engine::Vec3(0, 0.3f, 0));
    // Stops as soon as play has ended, so that the flash shot follows right after the break; 30
    // frames is the limit.
    for (int i = 0; i < 30 && Common::isGame; ++i) frame();
    ASSERT_FALSE(Common::isGame);

    const auto folder = std::filesystem::path(ALTRIX_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(folder);
    std::vector<engine::Bitmap> shots;
    for (const auto& [name, frames] : {std::pair{"break_flash", 1}, std::pair{"break_shards", 18}}) {
        engine::ScreenshotRequest request;
        request.path = (folder / (std::string(name) + ".png")).string();
        // Counted from the frame the scene has reached by now, so the order of the pairs matters:
        // the flash comes first, and the shards are given 18 more frames to scatter.
        request.frame = scene->time().frameCount + frames;
        engine::ScreenshotResult shot = engine::renderHeadlessScreenshot(*scene, request);
        if (shot.status == engine::ScreenshotResult::Status::NoGraphics) GTEST_SKIP() << shot.error;
        ASSERT_EQ(shot.status, engine::ScreenshotResult::Status::Taken) << shot.error;
        shots.push_back(std::move(shot.image));
    }
    const auto middle = [](const engine::Bitmap& image) {
        const engine::Vec3 c = meanColour(image, image.width() / 3, image.height() / 3, image.width() * 2 / 3,
                                          image.height() * 2 / 3);
        return (c.x + c.y + c.z) / 3.0f;
    };
    EXPECT_GT(middle(shots[0]), middle(shots[1]) + 8) << "the flash lights up the middle of the view";
}
