// The HUD (lives, level report, pick-up flights) and the pause panel over it.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/base/bitmap.h"
#include "engine/input/input.h"
#include "engine/input/script.h"
#include "engine/scene/resources.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/Common.h"
#include "game/core/EventMgr.h"
#include "game/core/PlayerPrefsMgr.h"
#include "tests/game/ui/flow/ui_flow.h"

using namespace uitest;

namespace {

// Each test boots the game with values given as "Name=value" strings, starts a run through a press
// on the main screen, and then reads the HUD's nodes, the game singletons or the trace that
// finish() returns. SetUp writes distinct pictures before the first boot, so that a life icon can
// be recognised by the bitmap it shows. Later changes are made as gameplay makes them visible: a
// field of the preferences singleton is set first, then an event is emitted that makes the HUD
// read it.
const std::string kHud = "UIPanel/GameUIPanel";

class Hud : public UiFlow {
protected:
    void SetUp() override {
        UiFlow::SetUp();
        // Pictures of their own for the skins of the image catalogue and for the empty slot.
        std::ifstream catalogue(std::string(ALTRIX_SOURCE_DIR) + "/assets/GameObj/Game_Image.json");
        skins = Json::parse(catalogue)["Ball_Image"].get<std::vector<std::string>>();
        // The tests index skins 0 and 1, and a fatal failure in SetUp keeps the test body from
        // running.
        ASSERT_GE(skins.size(), 2u);
        writeSprite(assets, skins[0], 0xFF3355FF);
        writeSprite(assets, skins[1], 0x33AAFFFF);
        writeSprite(assets, "Sprites/Life_Empty", 0x888888FF);
    }
    // Starts a run from the main screen as the player does.
    void startRun() {
        auto& input = *scene().service<engine::Input>();
        input.press(engine::InputScript::toScreen({540, 1100}, input.screenSize()));
        frames(1);
        input.release();
        ASSERT_NE(find(kHud), nullptr);
    }
    std::shared_ptr<const engine::Bitmap> picture(const std::string& path) {
        return scene().resources().load<engine::Bitmap>(path);
    }
    // Kept in catalogue order, so the value of NowPlayerBallSkin is also the index here.
    std::vector<std::string> skins;

    int livesShown(const std::string& skinPicture) {
        int full = 0;
        for (int i = 0; i < 5; ++i) {
            auto* icon = find(kHud + "/Root_Reset/#" + std::to_string(i))->getComponent<engine::ui::Image>();
            const auto shown = icon->sprite().image;
            // This compares shared pointers, not pixels, so it relies on the resources returning
            // the same bitmap object for the same path.
            if (shown == picture(skinPicture)) {
                // The count so far must equal the slot index: for full, empty, full, slot 2 is
                // reached with a count of 1 and the check fails.
                EXPECT_EQ(full, i) << "full lives come first";
                ++full;
            } else {
                EXPECT_EQ(shown, picture("Sprites/Life_Empty")) << "slot " << i;
            }
        }
        return full;
    }
};

TEST_F(Hud, ShowsTheLivesWithTheBallSkinOnItsFirstFrame) {
    // Zero is included so that a row of five empty slots is covered as well as a full one.
    for (int hp = 0; hp <= 5; ++hp) {
        boot({"Hp=" + std::to_string(hp), "NowPlayerBallSkin=1"});
        startRun();
        frames(1);
        EXPECT_EQ(livesShown(skins[1]), hp) << "Hp " << hp;
    }
}

TEST_F(Hud, RedrawsTheLivesOnEveryLifeChange) {
    boot();
    startRun();
    frames(1);
    ASSERT_EQ(livesShown(skins[0]), 5);
    game::PlayerPrefsMgr::Instance().Hp = 2;
    // No frame runs between the event and the check, so the redraw has to happen inside Emit.
    game::EventMgr::Instance().Emit("updateResetBall");
    EXPECT_EQ(livesShown(skins[0]), 2);
}

TEST_F(Hud, TheLivesFollowTheSkinBeingPlayed) {
    boot({"Hp=3", "NowPlayerBallSkin=1"});
    startRun();
    frames(1);
    ASSERT_EQ(livesShown(skins[1]), 3);
    game::PlayerPrefsMgr::Instance().NowPlayerBallSkin = 0;
    game::EventMgr::Instance().Emit("updateResetBall");
    EXPECT_EQ(livesShown(skins[0]), 3) << "the next redraw shows the skin now worn";
}

TEST_F(Hud, ReportsLevelsBeyondTheLastPieceAboveTenThousand) {
    boot({"GamePass=151"});
    startRun();
    frames(1);
    EXPECT_EQ(find(kHud + "/Levels/#0")->getComponent<engine::ui::Text>()->text(), "151");
    // The label keeps the plain number while the log gets 10000 added: 151 is reported as 10151.
    EXPECT_TRUE(logged(finish(), "GameStart 游戏名: Altrix, 关卡数：10151"));
}

TEST_F(Hud, AKeyPickUpFliesToTheNewSlotAndLightsIt) {
    boot({"GameKey=2"});
    startRun();
    frames(1);
    EXPECT_FALSE(find(kHud + "/Root_Key/#2/#0")->activeSelf());
    // The count goes up before the event, so the new key is the third and its slot has index 2.
    game::PlayerPrefsMgr::Instance().GameKey = 3;
    game::EventMgr::Instance().Emit("PlayerCollect", std::string("Key"));
    engine::Node* prop = find(kHud + "/prop");
    EXPECT_TRUE(prop->activeSelf());
    seconds(0.4);
    EXPECT_FALSE(prop->activeSelf()) << "the icon lands and hides";
    EXPECT_NEAR(prop->position().x, find(kHud + "/Root_Key/#2")->position().x, 1e-3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(find(kHud + "/Root_Key/#" + std::to_string(i) + "/#0")->activeSelf());
}

TEST_F(Hud, PauseFreezesTimeAndContinueResumesTheRun) {
    boot();
    startRun();
    frames(1);
    click(kHud + "/Suspend_But");
    EXPECT_EQ(scene().time().timeScale, 0);
    EXPECT_FALSE(game::Common::isGame);
    // Read after the pause has taken effect; at time scale 0 a second of frames adds exactly
    // nothing, hence the comparison without tolerance.
    const double gameTime = scene().time().time;
    seconds(1);
    EXPECT_EQ(scene().time().time, gameTime) << "game time stands still";

    click("UIPanel/PauseUIPanel(Clone)/BG/Btn_ContinueGame");
    // Time and the running flag must be back straight after the click, while the panel itself gets
    // another 0.3 seconds to go.
    EXPECT_EQ(scene().time().timeScale, 1);
    EXPECT_TRUE(game::Common::isGame);
    seconds(0.3);
    EXPECT_EQ(find("UIPanel/PauseUIPanel(Clone)"), nullptr);
    EXPECT_NE(find(kHud), nullptr) << "the run goes on under the HUD";
}

TEST_F(Hud, PauseAsksForItsBannerAndTheConfiguredInterstitial) {
    boot({}, true);
    startRun();
    frames(1);
    click(kHud + "/Suspend_But");
    EXPECT_NE(find("UIPanel/NativeBannerAd(Clone)"), nullptr);
    EXPECT_NE(find("UIPanel/NativeIntersititialAd(Clone)"), nullptr)
        << "the packaged configuration sets isInterstitial_PauseUIPanel";
}

TEST_F(Hud, ReturnToMainLeavesNoHudOrPauseAndRestartsTheCourse) {
    boot();
    startRun();
    frames(1);
    click(kHud + "/Suspend_But");
    click("UIPanel/PauseUIPanel(Clone)/BG/Btn_ReturnMain");
    seconds(0.3);
    EXPECT_EQ(find("UIPanel/PauseUIPanel(Clone)"), nullptr);
    EXPECT_EQ(find(kHud), nullptr);
    EXPECT_NE(find("UIPanel/MainUIPanel(Clone)"), nullptr);
    EXPECT_FALSE(game::Common::isGame);
    const auto trace = finish();
    // The count covers the whole trace, so starting the run must not emit this event either.
    EXPECT_EQ(recordsOf(trace, "event", "name", "gameRestarte").size(), 1u);
    EXPECT_TRUE(logged(trace, "暂停"));
    EXPECT_TRUE(logged(trace, "放回主页"));
}

}  // namespace
