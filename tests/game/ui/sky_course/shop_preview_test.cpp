// The shops over the real sky course: the course behind previews the skin on show, a bought sky
// box stays on the course after the shop and after a restart, and leaving the ball shop puts the
// worn ball back.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/scene/camera.h"
#include "engine/render/scene/sky_box.h"
#include "engine/scene/resources.h"
#include "engine/storage/stored_settings.h"
#include "game/core/GameRoot_Taye.h"
#include "game/play/Game_Scene.h"
#include "tests/game/ui/flow/ui_flow.h"

using namespace uitest;

namespace {

// Drives the shop through clicks and reads the result from the course's own objects instead of the
// trace: the sky box on its camera and the ball it follows. Since click() runs two frames, the
// course has had time to react before each check. The course pieces must be in the test's asset
// folder before boot() loads the start scene, so SetUp copies them.
const std::string kShop = "UIPanel/ShopSkinUIPanel(Clone)";

class ShopPreview : public UiFlow {
protected:
    void SetUp() override {
        UiFlow::SetUp();
        std::filesystem::remove(assets / "GameRoot.json");
        const auto pieces = std::filesystem::path(ALTRIX_SOURCE_DIR) / "tests/game/play/pieces/GameLevels";
        std::filesystem::copy(pieces, assets / "GameLevels", std::filesystem::copy_options::recursive);
    }
    game::Game_Scene& course() { return *game::GameRoot_Taye::GameRoot->getComponent<game::Game_Scene>(); }
    bool skyShows(const std::string& path) {
        auto* camera = course()._camera->getComponent<engine::render::Camera>();
        return camera->skyBox() == scene().resources().load<engine::render::SkyBox>(path);
    }
    // The placeholder keeps a missing ball a readable mismatch instead of a null dereference.
    std::string ballShown() { return course()._followBall ? course()._followBall->name() : "<none>"; }
};

TEST_F(ShopPreview, ABoughtSkyBoxStaysOnTheCourseAndComesBackAfterARestart) {
    boot({"Money=2500"});
    ASSERT_TRUE(skyShows("SkyBoxes/Sky_Day"));
    click(kMain + "/SkyBoxSkin_But/But");
    click(kShop + "/Bnt_Right");
    EXPECT_TRUE(skyShows("SkyBoxes/Sky_Sunset")) << "previewed behind the shop";
    click(kShop + "/Bnt_Right");
    EXPECT_TRUE(skyShows("SkyBoxes/Sky_Night"));
    // Steps from skin 2 back to skin 1, whose 2500 price is exactly the money given at boot.
    click(kShop + "/Bnt_Left");
    click(kShop + "/Buy_But");
    click(kShop + "/Black");
    frames(1);
    ASSERT_NE(find(kMain), nullptr);
    EXPECT_TRUE(skyShows("SkyBoxes/Sky_Sunset")) << "the course shows the sky box bought";
    EXPECT_EQ(scene().service<engine::StoredSettings>()->store().getInt("NowGameSkyBox", -1), 1);

    // This boot passes no settings, but the data folder outlives the first run, so index 1 can
    // only come from what the purchase stored.
    boot();
    EXPECT_TRUE(skyShows("SkyBoxes/Sky_Sunset")) << "and so does the next start";
}

TEST_F(ShopPreview, LeavingTheBallShopPutsTheWornBallBack) {
    boot({"Money=10"});
    ASSERT_EQ(ballShown(), "Ball_Skin0(Clone)");
    click(kMain + "/PlayerSkin_But/But");
    // Left from skin 0 wraps to the last of the four ball skins, index 3.
    click(kShop + "/Bnt_Left");
    EXPECT_EQ(ballShown(), "Ball_Skin3(Clone)") << "the unowned skin on show is previewed";
    seconds(1);
    EXPECT_TRUE(course().isUpdateBall) << "the preview turns the ball";
    click(kShop + "/Black");
    frames(1);
    EXPECT_EQ(ballShown(), "Ball_Skin0(Clone)");
    EXPECT_FALSE(course().isUpdateBall) << "the preview has ended";
}

}  // namespace
