// The test scene drawn headless through the real renderer and read back: the lit ball at its
// centre, the sky gradient at the top and the Chinese title in the panel.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "engine/app/screenshot.h"
#include "engine/app/test_scene.h"
#include "engine/input/input.h"
#include "engine/render/camera_view.h"
#include "engine/render/scene/camera.h"
#include "engine/render/scene/render_system.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/rect.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

glm::ivec3 rgb(glm::u8vec4 p) {
    return {p.r, p.g, p.b};
}
int distance(glm::ivec3 a, glm::ivec3 b) {
    const glm::ivec3 d = glm::abs(a - b);
    return std::max(d.x, std::max(d.y, d.z));
}

class TestSceneScreenshot : public testing::Test {
protected:
    void SetUp() override {
        scene.addService<Input>();
        scene.addService<ui::UiSystem>(scene);
        scene.addService<render::RenderSystem>(scene);
        buildTestScene(scene);
        path = std::filesystem::temp_directory_path() /
               ("altrix-test-scene-" + std::to_string(::getpid()) + ".png");
        result = renderHeadlessScreenshot(
            scene, {.path = path.string(), .frame = 30, .width = kWidth, .height = kHeight});
        if (result.status == ScreenshotResult::Status::NoGraphics) FAIL() << result.error;
        ASSERT_EQ(result.status, ScreenshotResult::Status::Taken) << result.error;
    }
    void TearDown() override { std::filesystem::remove(path); }

    // Where a world point lands in the image (top row first).
    glm::ivec2 pixelOf(Vec3 world) {
        const engine::CameraView camera = scene.find("Main Camera")->getComponent<render::Camera>()->view();
        const Vec4 clip = projectionMatrix(camera, static_cast<float>(kWidth) / kHeight) *
                          viewMatrix(camera) * Vec4(world, 1.0f);
        const Vec2 ndc = Vec2(clip) / clip.w;
        return {static_cast<int>((ndc.x * 0.5f + 0.5f) * kWidth),
                static_cast<int>((0.5f - ndc.y * 0.5f) * kHeight)};
    }

    Scene scene;
    std::filesystem::path path;
    ScreenshotResult result;
};

TEST_F(TestSceneScreenshot, WritesThePngOfTheAskedFrame) {
    EXPECT_EQ(scene.time().frameCount, 31);
    auto written = loadBitmap(path.string());
    ASSERT_TRUE(written);
    EXPECT_EQ(written->width(), kWidth);
    EXPECT_EQ(written->height(), kHeight);
    EXPECT_EQ(written->pixels(), result.image.pixels());
}

TEST_F(TestSceneScreenshot, BallCentreShowsItsLitPink) {
    const glm::ivec2 at = pixelOf(scene.find("Ball")->position());
    ASSERT_TRUE(at.x > 0 && at.x < kWidth && at.y > 0 && at.y < kHeight) << at.x << "," << at.y;
    const glm::ivec3 c = rgb(result.image.at(at.x, at.y));
    // #FF6B8B under the sun: red leads, blue above green, and neither shadow-black nor washed out.
    EXPECT_GT(c.r, 170) << c.r << "," << c.g << "," << c.b;
    EXPECT_GT(c.r - c.g, 70);
    EXPECT_GT(c.b, c.g);
    EXPECT_LT(c.g, 170);
}

TEST_F(TestSceneScreenshot, TopOfTheFrameIsTheDaySkyGradient) {
    const glm::ivec3 top = rgb(result.image.at(kWidth / 2, 2));
    const glm::ivec3 lower = rgb(result.image.at(kWidth / 2, kHeight / 6));
    EXPECT_LT(distance(top, {0x7E, 0xC8, 0xF8}), 40) << top.r << "," << top.g << "," << top.b;
    // Towards the horizon the sky pales to #DDF3FF: more red, the blue stays high.
    EXPECT_GT(lower.r, top.r + 10);
    EXPECT_GT(lower.b, 220);
}

TEST_F(TestSceneScreenshot, TitleRegionShowsDarkGlyphsOnThePanel) {
    Node* title = scene.find("Canvas/Panel/Title");
    ASSERT_TRUE(title);
    // Canvas units to pixels: 540 × 960 is the canvas at half scale.
    const auto corners = ui::canvasCorners(*title);
    const int x0 = static_cast<int>(corners[0].x * 0.5f), x1 = static_cast<int>(corners[2].x * 0.5f);
    const int y0 = kHeight - static_cast<int>(corners[2].y * 0.5f),
              y1 = kHeight - static_cast<int>(corners[0].y * 0.5f);
    int dark = 0, light = 0;
    std::set<int> shades;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const glm::ivec3 c = rgb(result.image.at(x, y));
            const int grey = (c.r + c.g + c.b) / 3;
            dark += grey < 90;
            light += grey > 220;
            shades.insert(grey / 8);
        }
    }
    EXPECT_GT(dark, 300) << "no glyph strokes in the title box";
    EXPECT_GT(light, 3000) << "the white panel does not show behind the title";
    EXPECT_GT(shades.size(), 10u) << "anti-aliased glyph edges missing";
}

}  // namespace
}  // namespace engine
