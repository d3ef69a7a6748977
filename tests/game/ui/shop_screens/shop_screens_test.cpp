// Pictures of the prize wheel (ready, mid-spin, paid out) and of both shops over the sky course
// (a worn skin, an owned one, a locked one), kept in the build folder for review.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/ui/TurntableUIPanel.h"
#include "tests/game/ui/flow/screen_shot.h"
#include "tests/game/ui/flow/ui_flow.h"

using namespace uitest;

namespace {

const std::string kShop = "UIPanel/ShopSkinUIPanel(Clone)";
const std::string kWheel = "UIPanel/TurntableUIPanel(Clone)";

class ShopPictures : public UiFlow {
protected:
    // The base class has to run first, since the pieces are copied into its assets folder. The
    // copy takes subfolders along and fails if a file of the same name is already there.
    void SetUp() override {
        UiFlow::SetUp();
        const auto pieces = std::filesystem::path(ALTRIX_SOURCE_DIR) / "tests/game/play/pieces/GameLevels";
        std::filesystem::copy(pieces, assets / "GameLevels", std::filesystem::copy_options::recursive);
    }
    ScreenShot shoot(const std::string& name) { return shootScreen(scene(), name); }
};

TEST_F(ShopPictures, ThePrizeWheel) {
    boot({"Money=1280", "GameKey=2", "IS_Tishi=0"});
    click(kMain + "/Turntable_But/But");
    seconds(0.3);
    const ScreenShot ready = shoot("wheel");
    for (const char* part : {"/Title", "/Draw_But", "/Black_But", "/Turntable/Pointer"})
        EXPECT_TRUE(ready.showsSprite(kWheel + part)) << part;
    EXPECT_TRUE(ready.showsText(kWheel + "/Info"));
    // All eight sectors must show their label, each found by its index on the wheel.
    for (int sector = 0; sector < 8; ++sector)
        EXPECT_TRUE(
            ready.showsText(kWheel + "/Turntable/Root_Turntable/#" + std::to_string(sector) + "/Label"))
            << "sector " << sector;
    click(kWheel + "/Draw_But");
    // At 40 percent of the spin time the wheel is still turning.
    seconds(game::TurntableUIPanel::kSpinSeconds * 0.4);
    shoot("wheel_spinning");
    // The coin flight opens once the wheel has stopped, so it marks the end of the spin without a
    // fixed wait.
    ASSERT_TRUE(runUntil([this] { return find("UIPanel/CoinTweenUIPanel(Clone)") != nullptr; }, 4));
    seconds(0.5);
    shoot("wheel_coins");
    // The button returns only after the payout, so the purse text is final when this picture is
    // taken.
    ASSERT_TRUE(runUntil([this] { return find(kWheel + "/Draw_But")->activeSelf(); }, 4));
    const ScreenShot paid = shoot("wheel_paid");
    EXPECT_TRUE(paid.showsText(kWheel + "/Money/Text"));
}

TEST_F(ShopPictures, BothShops) {
    // The stored skins set up three states in each shop. Stepping right from the worn ball gives
    // an owned one (1) and then a locked one (2); among the skies the locked one (1) comes before
    // the owned one (2).
    boot({"Money=5200", "PlayerBallSkin1=1", "GameSkyBox2=1", "IS_Tishi=0"});
    click(kMain + "/PlayerSkin_But/But");
    seconds(0.8);
    const ScreenShot worn = shoot("ball_shop_worn");
    for (const char* part : {"/Title", "/Black", "/Bnt_Left", "/Bnt_Right", "/Select_But/Worn"})
        EXPECT_TRUE(worn.showsSprite(kShop + part)) << part;
    EXPECT_TRUE(worn.showsText(kShop + "/Money/Text"));
    click(kShop + "/Bnt_Right");
    seconds(0.3);
    const ScreenShot owned = shoot("ball_shop_owned");
    EXPECT_TRUE(owned.showsSprite(kShop + "/Select_But"));
    // Buy_But has to be absent here and present one step further, which tells an owned skin from a
    // locked one.
    EXPECT_FALSE(owned.showsSprite(kShop + "/Buy_But")) << "no price on an owned skin";
    click(kShop + "/Bnt_Right");
    seconds(0.3);
    const ScreenShot locked = shoot("ball_shop_locked");
    EXPECT_TRUE(locked.showsSprite(kShop + "/Buy_But"));
    EXPECT_TRUE(locked.showsText(kShop + "/Buy_But/Price"));
    // Both shops use the same panel path, so the first must be closed before the second opens, or
    // the checks below could find the wrong one.
    click(kShop + "/Black");
    frames(2);

    click(kMain + "/SkyBoxSkin_But/But");
    seconds(0.8);
    const ScreenShot sky = shoot("sky_shop_worn");
    EXPECT_TRUE(sky.showsSprite(kShop + "/Select_But/Worn"));
    click(kShop + "/Bnt_Right");
    seconds(0.3);
    const ScreenShot skyLocked = shoot("sky_shop_locked");
    EXPECT_TRUE(skyLocked.showsSprite(kShop + "/Buy_But"));
    click(kShop + "/Bnt_Right");
    seconds(0.3);
    const ScreenShot skyOwned = shoot("sky_shop_owned");
    EXPECT_TRUE(skyOwned.showsSprite(kShop + "/Select_But"));
}

}  // namespace
