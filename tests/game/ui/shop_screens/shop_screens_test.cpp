// Pictures of the prize wheel (ready, mid-spin, paid out) and of both shops over the sky course
// (a worn skin, an owned one, a locked one), kept in the build folder for review.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/scene/registry.h"
#include "game/play/Register.h"
#include "game/props/Register.h"
#include "game/ui/TurntableUIPanel.h"
#include "tests/game/ui/screen_shot.h"
#include "tests/game/ui/ui_flow.h"

using namespace uitest;

namespace {

const std::string kMain = "UIPanel/MainUIPanel(Clone)";
const std::string kShop = "UIPanel/ShopSkinUIPanel(Clone)";
const std::string kWheel = "UIPanel/TurntableUIPanel(Clone)";

class ShopPictures : public UiFlow {
protected:
    void SetUp() override {
        UiFlow::SetUp();
        const auto pieces = std::filesystem::path(ALTRIX_SOURCE_DIR) / "tests/game/play/pieces/GameLevels";
        std::filesystem::copy(pieces, assets / "GameLevels", std::filesystem::copy_options::recursive);
        game::registerPlayComponents(engine::ComponentRegistry::shared());
        game::registerPropComponents(engine::ComponentRegistry::shared());
    }
    bool shoot(const std::string& name) { return shootScreen(scene(), name); }
};

TEST_F(ShopPictures, ThePrizeWheel) {
    boot({"Money=1280", "GameKey=2", "IS_Tishi=0"});
    click(kMain + "/Turntable_But/But");
    seconds(0.3);
    if (!shoot("wheel")) GTEST_SKIP() << "no OpenGL here";
    click(kWheel + "/Draw_But");
    seconds(game::TurntableUIPanel::kSpinSeconds * 0.4);
    shoot("wheel_spinning");
    ASSERT_TRUE(runUntil([this] { return find("UIPanel/CoinTweenUIPanel(Clone)") != nullptr; }, 4));
    seconds(0.5);
    shoot("wheel_coins");
    ASSERT_TRUE(runUntil([this] { return find(kWheel + "/Draw_But")->activeSelf(); }, 4));
    shoot("wheel_paid");
}

TEST_F(ShopPictures, BothShops) {
    boot({"Money=5200", "PlayerBallSkin1=1", "GameSkyBox2=1", "IS_Tishi=0"});
    click(kMain + "/PlayerSkin_But/But");
    seconds(0.8);
    if (!shoot("ball_shop_worn")) GTEST_SKIP() << "no OpenGL here";
    click(kShop + "/Bnt_Right");
    seconds(0.3);
    shoot("ball_shop_owned");
    click(kShop + "/Bnt_Right");
    seconds(0.3);
    shoot("ball_shop_locked");
    click(kShop + "/Black");
    frames(2);

    click(kMain + "/SkyBoxSkin_But/But");
    seconds(0.8);
    shoot("sky_shop_worn");
    click(kShop + "/Bnt_Right");
    seconds(0.3);
    shoot("sky_shop_locked");
    click(kShop + "/Bnt_Right");
    seconds(0.3);
    shoot("sky_shop_owned");
}

}  // namespace
