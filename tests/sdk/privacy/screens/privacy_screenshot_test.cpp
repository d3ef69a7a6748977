// The privacy agreement drawn headless through the real renderer and read back: the question over
// a darkened screen, the content panel while its pages load, with every page in, and with a page
// that failed. The pictures stay in the build tree for review.
#include <algorithm>
#include <filesystem>

#include "engine/app/screenshot.h"
#include "engine/render/scene/render_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"
#include "sdk/core/PrivacyPanel.h"
#include "tests/sdk/privacy/privacy_test_support.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

glm::ivec3 rgb(const engine::Bitmap& image, engine::Vec2 canvas) {
    const int x = static_cast<int>(canvas.x * kWidth / 1080);
    const int y = static_cast<int>((1920 - canvas.y) * kHeight / 1920);
    const glm::u8vec4 p = image.at(x, y);
    return {p.r, p.g, p.b};
}

class PrivacyScreens : public privacytest::PrivacyTest {
protected:
    void startDrawn(const std::string& mode) {
        setImageServer(mode);
        start("{}");
        scene->addService<engine::render::RenderSystem>(*scene);
        engine::Node& background = scene->createNode("Background", find("UIPanel"));
        background.setSiblingIndex(0);
        background.addComponent<engine::ui::UiRect>().setSize({1080, 1920});
        background.addComponent<engine::ui::Image>().setSpritePath("Sprites/Loading_Background");
        KxUtils::showPrivacyPanel(false);
        frames(2);
    }

    engine::Bitmap take(const std::string& name) {
        const auto pictures = std::filesystem::path(ALTRIX_BINARY_DIR) / "screens";
        std::filesystem::create_directories(pictures);
        const engine::ScreenshotResult result =
            engine::renderHeadlessScreenshot(*scene, {.path = (pictures / (name + ".png")).string(),
                                                      .frame = scene->time().frameCount + 3,
                                                      .width = kWidth,
                                                      .height = kHeight});
        if (result.status == engine::ScreenshotResult::Status::NoGraphics) {
            noGraphics = true;
            return {};
        }
        EXPECT_EQ(result.status, engine::ScreenshotResult::Status::Taken) << result.error;
        return result.image;
    }
    engine::Vec2 centreOf(const std::string& path) { return engine::ui::canvasCentre(*panelNode(path)); }
    PrivacyPanel& panel() { return *panelNode()->getComponent<PrivacyPanel>(); }

    bool noGraphics = false;
};

TEST_F(PrivacyScreens, TheQuestionAndTheCheck) {
    startDrawn("ok");
    const engine::Bitmap question = take("privacy_question");
    if (noGraphics) FAIL() << "no OpenGL";
    const glm::ivec3 agree = rgb(question, centreOf("MainPanel/BtnOK") + engine::Vec2(-100, 0));
    EXPECT_GT(agree.g, agree.r + 40) << "a green agree button";
    const glm::ivec3 card = rgb(question, centreOf("MainPanel/Body") + engine::Vec2(0, -230));
    EXPECT_GT(std::min({card.r, card.g, card.b}), 230) << "on a white card";
    const glm::ivec3 backdrop = rgb(question, {40, 1880});
    EXPECT_LT(std::max({backdrop.r, backdrop.g, backdrop.b}), 200) << "over a darkened sky (#7EC8F8 bare)";

    click("UIPanel/PrivacyPanel(Clone)/MainPanel/BtnCancel");
    take("privacy_check");
}

TEST_F(PrivacyScreens, TheAgreementLoadingLoadedAndWithAFailedPage) {
    startDrawn("stall-1");
    click("UIPanel/PrivacyPanel(Clone)/MainPanel/linkDesc");
    take("privacy_loading");
    if (noGraphics) FAIL() << "no OpenGL";

    startDrawn("ok");
    click("UIPanel/PrivacyPanel(Clone)/MainPanel/linkDesc");
    ASSERT_TRUE(runUntil([this] { return panelNode("ContentPanel/LoadingText") == nullptr; })) << logs.text();
    const engine::Bitmap loaded = take("privacy_loaded");
    const engine::Vec2 page =
        engine::ui::canvasCentre(*panelNode("ContentPanel/ContentScoView/Viewport/Content/#0"));
    const glm::ivec3 paper = rgb(loaded, page + engine::Vec2(380, 0));
    EXPECT_GT(std::min({paper.r, paper.g, paper.b}), 240) << "white paper under the text";

    startDrawn("missing-2");
    click("UIPanel/PrivacyPanel(Clone)/MainPanel/linkDesc");
    ASSERT_TRUE(runUntil([this] { return panel().imageLoadedCount == 6; })) << logs.text();
    take("privacy_failed");
}

}  // namespace
