/*
 * Renders one frame of a scene without a window, saves it as a PNG in the build folder and samples
 * the returned image to catch a blank or nearly blank picture.
 */
#include "tests/game/ui/screen_shot.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/app/screenshot.h"

namespace uitest {

bool shootScreen(engine::Scene& scene, const std::string& name) {
    const auto pictures = std::filesystem::path(ALTRIX_BINARY_DIR) / "screens";
    std::filesystem::create_directories(pictures);
    engine::ScreenshotRequest request;
    request.path = (pictures / (name + ".png")).string();
    request.frame = scene.time().frameCount + 1;
    const auto result = engine::renderHeadlessScreenshot(scene, request);
    // A machine without graphics is reported by the return value and does not fail the test.
    if (result.status == engine::ScreenshotResult::Status::NoGraphics) return false;
    EXPECT_EQ(result.status, engine::ScreenshotResult::Status::Taken) << result.error;
    // A drawn screen is more than one colour.
    std::set<uint32_t> colours;
    // Samples a coarse grid, every 37th row and 29th column, which is enough to tell a drawn
    // screen from an empty one.
    for (int y = 0; y < result.image.height(); y += 37)
        for (int x = 0; x < result.image.width(); x += 29) {
            const auto c = result.image.at(x, y);
            colours.insert(c.r << 16 | c.g << 8 | c.b);
        }
    // At least nine different colours must turn up among the samples.
    EXPECT_GT(colours.size(), 8u) << name;
    return true;
}

}  // namespace uitest
