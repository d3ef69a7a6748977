// The editor's substitute adverts drawn headless through the real renderer and read back: the
// banner along the bottom with its green call to action, the floating icon at its margins, and the
// interstitial card over a darkened screen. The pictures stay in the build tree for review.
#include <algorithm>
#include <filesystem>

#include "engine/app/screenshot.h"
#include "engine/render/scene/render_system.h"
#include "engine/ui/image.h"
#include "sdk/ads/KxAdViews.h"
#include "sdk/ads/KxNativeAdViews.h"
#include "tests/sdk/ads/ads_test_support.h"

namespace {

// Half of the 1080 by 1920 canvas on both axes, which keeps its proportions.
constexpr int kWidth = 540;
constexpr int kHeight = 960;

// Canvas point (60, 1860) becomes pixel (30, 30): 60 * 540 / 1080 across and (1920 - 1860) * 960 /
// 1920 down. Points must lie inside the canvas with y above 0, since y = 0 would give row 960, one
// past the last.
glm::ivec3 rgb(const engine::Bitmap& image, engine::Vec2 canvas) {
    // Canvas units (bottom-left origin) to image pixels (top row first), at half the canvas size.
    const int x = static_cast<int>(canvas.x * kWidth / 1080);
    const int y = static_cast<int>((1920 - canvas.y) * kHeight / 1920);
    const glm::u8vec4 p = image.at(x, y);
    return {p.r, p.g, p.b};
}

class AdViewsScreenshot : public adstest::AdsTest {
protected:
    // The background gives the adverts a picture to cover, and the interstitial test uses it as
    // its undimmed reference.
    AdViewsScreenshot() {
        scene.addService<engine::render::RenderSystem>(scene);
        engine::Node& background = scene.createNode("Background", uiPanel.get());
        background.addComponent<engine::ui::UiRect>().setSize({1080, 1920});
        background.addComponent<engine::ui::Image>().setSpritePath("Sprites/Loading_Background");
    }

    // Captures a few frames ahead of the current one, so a view made just before the call has
    // frames to run in. Without graphics it returns an empty bitmap and sets noGraphics, which
    // callers must test before they read a pixel.
    engine::Bitmap take(const std::string& name) {
        const auto folder = std::filesystem::path(ALTRIX_BINARY_DIR) / "screens";
        std::filesystem::create_directories(folder);
        const engine::ScreenshotResult result =
            engine::renderHeadlessScreenshot(scene, {.path = (folder / (name + ".png")).string(),
                                                     .frame = scene.time().frameCount + 3,
                                                     .width = kWidth,
                                                     .height = kHeight});
        // Passed on through a flag because GoogleTest's fatal assertions cannot be used in a
        // function that returns a value.
        if (result.status == engine::ScreenshotResult::Status::NoGraphics) {
            noGraphics = true;
            return {};
        }
        EXPECT_EQ(result.status, engine::ScreenshotResult::Status::Taken) << result.error;
        return result.image;
    }

    bool noGraphics = false;
};

// The centre of a node in canvas units.
engine::Vec2 centreOf(engine::Scene& scene, const std::string& path) {
    // The path must name an existing node, because the result of the search is dereferenced
    // directly.
    return engine::ui::canvasCentre(*scene.find(path));
}

TEST_F(AdViewsScreenshot, BannerAndIcon) {
    launchEditor("{}");
    KxAdViews::createNativeBanner();
    KxAdViews::createNativeIcon(KxAdParame(uiPanel, 40, 400, -1, -1));
    const engine::Bitmap image = take("ad_banner_and_icon");
    if (noGraphics) FAIL() << "no OpenGL";

    // The colour checks compare channels with a margin instead of exact values, so a slight change
    // of shade does not fail them.
    const glm::ivec3 action =
        rgb(image, centreOf(scene, "UIPanel/NativeBannerAd(Clone)/BtnDownLoad") + engine::Vec2(-90, 0));
    EXPECT_GT(action.g, action.r + 40) << "a green call to action";
    const glm::ivec3 card =
        rgb(image, centreOf(scene, "UIPanel/NativeBannerAd(Clone)/Desc") + engine::Vec2(200, -40));
    // If the smallest channel is above 230, all three are, which means near white. The mark below
    // uses the largest channel in the same way to prove that it is darker.
    EXPECT_GT(std::min({card.r, card.g, card.b}), 230) << "on a white card";
    const glm::ivec3 mark =
        rgb(image, centreOf(scene, "UIPanel/NativeBannerAd(Clone)/AdMark") + engine::Vec2(-34, 0));
    EXPECT_LT(std::max({mark.r, mark.g, mark.b}), 200) << "the dark 广告 mark";
    const glm::ivec3 icon =
        rgb(image, centreOf(scene, "UIPanel/NativeIconAd(Clone)/BtnDownLoad") + engine::Vec2(-60, 0));
    EXPECT_GT(icon.r, icon.b + 60) << "the icon's orange button";
}

TEST_F(AdViewsScreenshot, Interstitial) {
    launchEditor("{}");
    // Taken before the advert exists, so that the same pixel can be compared with and without the
    // backdrop.
    const engine::Bitmap before = take("ad_background");
    if (noGraphics) FAIL() << "no OpenGL";
    KxAdViews::createNativeIntersitial();
    const engine::Bitmap image = take("ad_interstitial");

    const engine::Vec2 corner{60, 1860};
    const glm::ivec3 plain = rgb(before, corner);
    const glm::ivec3 dimmed = rgb(image, corner);
    // The summed brightness must fall by more than a quarter: a plain sum of 600 has to end below
    // 450. The sampled point must not be black in the background, as 0 cannot get darker.
    EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, (plain.r + plain.g + plain.b) * 3 / 4)
        << "the backdrop darkens the game";
    const glm::ivec3 action =
        rgb(image,
            centreOf(scene, "UIPanel/NativeIntersititialAd(Clone)/Card/BtnDownLoad") + engine::Vec2(-200, 0));
    EXPECT_GT(action.g, action.r + 40);
}

}  // namespace
