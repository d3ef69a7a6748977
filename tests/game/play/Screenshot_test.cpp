#include <gtest/gtest.h>

#include "engine/app/screenshot.h"
#include "game/core/EventName.h"
#include "tests/game/play/sky_course.h"

using namespace game;
using skytest::SkyCourse;

namespace {

engine::Vec3 meanColour(const engine::Image& image, int x0, int y0, int x1, int y1) {
    engine::Vec3 sum(0);
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
            sum += engine::Vec3(p[0], p[1], p[2]);
            ++n;
        }
    return sum / static_cast<float>(n);
}

}  // namespace

// The start pose under each sky box of the sky course, written for review to
// <build>/screenshots/sky_start_<box>.png.
TEST_F(SkyCourse, TheStartPoseShowsTheCourseUnderEachSkyBox) {
    build(1);
    const char* boxes[] = {"Sky_Day", "Sky_Sunset", "Sky_Night"};
    std::vector<engine::Vec3> skies;
    const auto folder = std::filesystem::path(ALTRIX_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(folder);
    for (int32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(boxes[i]);
        EventMgr::Instance().Emit(EventName::updateSkyBox, i);
        engine::ScreenshotRequest request;
        request.path = (folder / (std::string("sky_start_") + boxes[i] + ".png")).string();
        request.frame = scene->time().frameCount + 3;
        const engine::ScreenshotResult shot = engine::renderHeadlessScreenshot(*scene, request);
        if (shot.status == engine::ScreenshotResult::Status::NoGraphics) GTEST_SKIP() << shot.error;
        ASSERT_EQ(shot.status, engine::ScreenshotResult::Status::Taken) << shot.error;
        const engine::Image& image = shot.image;
        skies.push_back(meanColour(image, 0, 0, image.width, image.height / 8));
        const engine::Vec3 course = meanColour(image, image.width * 2 / 5, image.height * 3 / 4,
                                               image.width * 3 / 5, image.height * 7 / 8);
        EXPECT_GT(glm::distance(course, skies.back()), 30) << "the course floor, not sky, below the ball";
    }
    EXPECT_GT(glm::distance(skies[0], skies[1]), 40) << "day and sunset differ";
    EXPECT_GT(glm::distance(skies[0], skies[2]), 40) << "day and night differ";
    EXPECT_GT(glm::distance(skies[1], skies[2]), 40) << "sunset and night differ";
}
