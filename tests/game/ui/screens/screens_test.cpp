// Every screen drawn: the templates name sprites of the sprite set, and each screen renders
// through the engine's renderer into a picture kept in the build folder for review.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/input/input.h"
#include "engine/input/script.h"
#include "game/core/EventMgr.h"
#include "game/core/PlayerPrefsMgr.h"
#include "game/ui/GameOverUIPanel.h"
#include "game/ui/OpenBoxUIPanel.h"
#include "game/ui/TipsUIPanel.h"
#include "game/ui/UIPanelBase.h"
#include "tests/game/ui/flow/banner_flow.h"
#include "tests/game/ui/flow/screen_shot.h"
#include "tests/game/ui/flow/ui_flow.h"

using namespace uitest;

namespace {

const std::filesystem::path kSource = ALTRIX_SOURCE_DIR;

// The definitions hold bare names while templates refer to sprites by path, so each name gets the
// "Sprites/" prefix here to make the two comparable.
std::set<std::string> spriteSet() {
    std::ifstream in(kSource / "tools/sprites/sprites.json");
    const Json definitions = Json::parse(in);
    std::set<std::string> names;
    for (const auto& sprite : definitions["sprites"])
        names.insert("Sprites/" + sprite["name"].get<std::string>());
    return names;
}

// Every sprite path a template's images or a UI animation's sprite keys name.
void spritePaths(const Json& j, std::vector<std::string>& out) {
    // An object is checked itself and then all its values are searched, so images nested at any
    // depth are found. Paths are appended to out, repeats included.
    if (j.is_object()) {
        // The empty default of value() lets objects without a type or property field pass through
        // unharmed.
        if (j.value("type", "") == "Image" && j.contains("sprite")) out.push_back(j["sprite"]);
        // In a sprite animation each key is an array whose element 1 is the sprite path.
        if (j.value("property", "") == "sprite")
            for (const auto& key : j["keys"]) out.push_back(key[1]);
        for (const auto& [key, value] : j.items()) spritePaths(value, out);
    } else if (j.is_array()) {
        for (const auto& value : j) spritePaths(value, out);
    }
}

TEST(ScreenTemplates, NameOnlySpritesOfTheSpriteSet) {
    const auto sprites = spriteSet();
    ASSERT_FALSE(sprites.empty());
    // Counts the paths compared. Without the check against 50 at the end, a moved folder or a
    // renamed field would leave nothing to compare and the test would still pass.
    int checked = 0;
    for (const auto& file : std::filesystem::recursive_directory_iterator(kSource / "assets/UI")) {
        if (file.path().extension() != ".json") continue;
        std::ifstream in(file.path());
        std::vector<std::string> paths;
        spritePaths(Json::parse(in), paths);
        for (const auto& path : paths) {
            EXPECT_TRUE(sprites.count(path)) << file.path().filename() << " names " << path;
            ++checked;
        }
    }
    EXPECT_GT(checked, 50);
}

TEST(ScreenTemplates, ToastAndLifePicturesOfTheImageCatalogueAreInTheSpriteSet) {
    const auto sprites = spriteSet();
    std::ifstream in(kSource / "assets/GameObj/Game_Image.json");
    const Json catalogue = Json::parse(in);
    std::vector<std::string> paths;
    // Only the top level of the catalogue is read: a value is either one path or a list of paths,
    // and values of other kinds are passed over.
    for (const auto& [key, value] : catalogue.items()) {
        if (value.is_string()) paths.push_back(value);
        if (value.is_array())
            for (const auto& p : value) paths.push_back(p);
    }
    for (const auto& path : paths) EXPECT_TRUE(sprites.count(path)) << path;
}

class ScreenPictures : public UiFlow {
protected:
    // Draws the next frame into <build>/screens/<name>.png and reads it back.
    ScreenShot shoot(const std::string& name) { return shootScreen(scene(), name); }
    // Taps the main screen to begin a run. The point is given in the layout's own coordinates and
    // converted to the actual screen size. Press and release fall into different frames so that
    // the game can see the finger go down before it comes up, and two more frames let the HUD
    // appear.
    void startRun() {
        auto& input = *scene().service<engine::Input>();
        input.press(engine::InputScript::toScreen({540, 1100}, input.screenSize()));
        frames(1);
        input.release();
        frames(2);
    }
    // Removes the main screen if it is still there, then opens the result for a win or a loss, so
    // it can be called both during a run and from the main screen.
    game::GameOverUIPanel& result(bool win) {
        if (engine::Node* main = find("UIPanel/MainUIPanel(Clone)")) main->destroy();
        frames(1);
        auto* panel = game::OpenUIPanelAs<game::GameOverUIPanel>("GameOverUIPanel");
        panel->StartInFo(win);
        return *panel;
    }
};

const std::string kSettings = "UIPanel/SetUIPanel(Clone)/BG";
const std::string kResult = "UIPanel/GameOverUIPanel(Clone)";
// The sky behind the main screen's top corner, and the same corner under a dialog's dimmed backdrop.
const engine::Vec2 kCorner{40, 1880};

// The plain sum of the three channels, good enough for comparing the same spot in two pictures by
// ratio.
int brightness(glm::ivec3 c) {
    return c.r + c.g + c.b;
}

// One continuous session: each picture is taken from the state the previous steps left behind, so
// a step that is moved or removed changes everything after it.
TEST_F(ScreenPictures, EveryScreenOfThePlayLoop) {
    boot({"Money=1280", "GameKey=2", "GamePass=7", "Hp=3", "IS_Tishi=0"});
    const ScreenShot main = shoot("main_sky");
    for (const char* button : {"/Set_But", "/PlayerSkin_But/But", "/SkyBoxSkin_But/But", "/Turntable_But/But",
                               "/Pattern_But/But", "/Money/AddMoney"})
        EXPECT_TRUE(main.showsSprite(kMain + button));
    for (const char* text : {"/Set_But/Label", "/Turntable_But/Label", "/Money/Text", "/Root_Pass/#1/#0"})
        EXPECT_TRUE(main.showsText(kMain + text));
    // Slots count from 0, so with two keys held Slot1 is the last one filled and Slot2 stays
    // empty.
    EXPECT_TRUE(main.showsSprite(kMain + "/Root_Key/Slot1/Key")) << "the second of two keys held";
    EXPECT_FALSE(main.showsSprite(kMain + "/Root_Key/Slot2/Key")) << "no third key";

    click(kMain + "/Set_But");
    seconds(0.4);
    const ScreenShot settings = shoot("settings");
    // The same corner must lose more than a quarter of its brightness: a sum of 600 on the main
    // screen has to fall below 450 here.
    EXPECT_LT(brightness(settings.at(kCorner)), brightness(main.at(kCorner)) * 3 / 4)
        << "the backdrop dims the game";
    EXPECT_GT(settings.at(kSettings, {0, -300}).r, 240) << "a white card";
    EXPECT_TRUE(settings.showsText(kSettings + "/Title"));
    EXPECT_TRUE(settings.showsSprite(kSettings + "/GoBack"));
    for (const char* toggle : {"/Music", "/Sound", "/Shake"}) {
        EXPECT_TRUE(settings.showsText(kSettings + toggle + "/Label"));
        // A ticked box must show more than 40 pixels close to the tick's green, while the unticked
        // one below may show at most 4. The gap keeps a few stray pixels from deciding the result.
        EXPECT_GT(settings.pixelsLike(kSettings + toggle + "/On", rgb(0x2ECC71)), 40) << toggle << " ticked";
    }
    // Children are addressed by index here and by name in the checks. Child 2 is the sound switch,
    // and the music tick is checked too, to show that only one switch moved.
    click("UIPanel/SetUIPanel(Clone)/#0/#2");
    const ScreenShot soundOff = shoot("settings_sound_off");
    EXPECT_LT(soundOff.pixelsLike(kSettings + "/Sound/On", rgb(0x2ECC71)), 5) << "the sound tick is gone";
    EXPECT_GT(soundOff.pixelsLike(kSettings + "/Music/On", rgb(0x2ECC71)), 40) << "the music tick stays";
    click("UIPanel/SetUIPanel(Clone)/#0/GoBack");
    seconds(0.4);

    startRun();
    const ScreenShot hud = shoot("hud");
    EXPECT_TRUE(hud.showsSprite("UIPanel/GameUIPanel/Suspend_But"));
    EXPECT_TRUE(hud.showsText("UIPanel/GameUIPanel/Levels/Text"));
    EXPECT_TRUE(hud.showsText("UIPanel/GameUIPanel/Money/Text"));
    // The pickup is staged instead of played. The purse is raised before the event goes out, so
    // that whatever handles the event finds the new sum.
    game::PlayerPrefsMgr::Instance().Money += 1;
    game::EventMgr::Instance().Emit("PlayerCollect", std::string("Coin"));
    auto* tips = game::OpenUIPanelAs<game::TipsUIPanel>("TipsUIPanel");
    tips->StartInfo("GetCion");
    // A short wait catches the toast soon after it opens. The longer one after the picture gives
    // it time to go before the pause screen is shot.
    seconds(0.15);
    shoot("hud_coin_pickup");
    seconds(0.6);
    click("UIPanel/GameUIPanel/Suspend_But");
    const ScreenShot pause = shoot("pause");
    EXPECT_TRUE(pause.showsText("UIPanel/PauseUIPanel(Clone)/BG/Title"));
    EXPECT_TRUE(pause.showsSprite("UIPanel/PauseUIPanel(Clone)/BG/Btn_ContinueGame"));
    EXPECT_TRUE(pause.showsSprite("UIPanel/PauseUIPanel(Clone)/BG/Btn_ReturnMain"));
    click("UIPanel/PauseUIPanel(Clone)/BG/Btn_ContinueGame");
    seconds(0.3);

    // The run is cut short by opening the result directly, without finishing the level.
    result(true);
    seconds(0.3);
    shoot("result_win_opening");
    // Together with the 0.3 before the opening picture, the screen has had 1.6 seconds to settle
    // before its buttons and texts are checked.
    seconds(1.3);
    const ScreenShot win = shoot("result_win");
    EXPECT_TRUE(win.showsSprite(kResult + "/GameWin/NextLevel_But"));
    EXPECT_TRUE(win.showsSprite(kResult + "/GameWin/Advertising_But"));
    EXPECT_TRUE(win.showsText(kResult + "/Levels/Text"));
    EXPECT_TRUE(win.showsText(kResult + "/GameWin/Money/Text"));
    click(kResult + "/GameWin/NextLevel_But");
    // The two waits of 0.6 picture the payout at two stages, about 0.6 and 1.2 seconds after the
    // click.
    seconds(0.6);
    shoot("result_win_coins_burst");
    seconds(0.6);
    shoot("result_win_coins_flight");
    // The win has to be fully paid out first, because the losing result below starts by removing
    // this new main screen.
    ASSERT_TRUE(runUntil([this] { return find(kMain) != nullptr; }, 4));
    frames(2);
    const ScreenShot next = shoot("main_after_win");
    EXPECT_TRUE(next.showsText(kMain + "/Root_Pass/#1/#0"));

    result(false);
    seconds(1);
    const ScreenShot lose = shoot("result_lose");
    EXPECT_TRUE(lose.showsSprite(kResult + "/GameLose/Advertising_But"));
    EXPECT_TRUE(lose.showsSprite(kResult + "/GameLose/Restart_But"));
    auto* notice = game::OpenUIPanelAs<game::TipsUIPanel>("TipsUIPanel");
    notice->StartInfo("FailToget");
    // Two frames bring the notice up over the losing screen, which is still open.
    frames(2);
    shoot("toast_notice");
}

TEST_F(ScreenPictures, TheKeyChest) {
    // Three keys are exactly what this test spends: one on the prize box and two on coin boxes.
    boot({"Money=1280", "GameKey=3", "GamePass=7", "IS_Tishi=0"});
    if (engine::Node* main = find(kMain)) main->destroy();
    frames(1);
    auto* chest = game::OpenUIPanelAs<game::OpenBoxUIPanel>("OpenBoxUIPanel");
    seconds(0.3);
    const std::string board = "UIPanel/OpenBoxUIPanel(Clone)/BG";
    const ScreenShot closed = shoot("chest");
    EXPECT_TRUE(closed.showsSprite(board + "/Title"));
    EXPECT_TRUE(closed.showsText(board + "/Caption"));
    // Child 2 of each box is its closed picture, and it is also what gets clicked to open the box.
    for (int box = 0; box < 9; ++box)
        EXPECT_TRUE(closed.showsSprite(board + "/Root_Box/#" + std::to_string(box) + "/#2"))
            << "closed box " << box;
    for (int key = 0; key < 3; ++key)
        EXPECT_TRUE(closed.showsSprite(board + "/Root_Key/#" + std::to_string(key) + "/#0")) << "key " << key;
    const std::string boxes = board + "/Root_Box/#";
    // The prize box is looked up through the panel's awardballIndex, so the test does not depend
    // on where the prize lies. It is opened first, which leaves two keys for the coin boxes.
    click(boxes + std::to_string(chest->awardballIndex) + "/#2");
    openCoinBoxes(2);
    seconds(0.3);
    shoot("chest_opening");
    // The no-thanks link becoming active marks the end of the chest's turn, so the picture waits
    // for it and not for a fixed time.
    ASSERT_TRUE(runUntil([this] { return find("UIPanel/OpenBoxUIPanel(Clone)/BG/Black")->activeSelf(); }, 4));
    const ScreenShot over = shoot("chest_turn_over");
    EXPECT_TRUE(over.showsSprite(board + "/GetKey_But")) << "the extra-keys advert once the keys are spent";
    EXPECT_GT(over.pixelsLike(board + "/Black", rgb(0xFFFFFF), 60), 12) << "and the light no-thanks link";
    EXPECT_TRUE(over.showsSprite(boxes + std::to_string(chest->awardballIndex) + "/Ball"))
        << "the prize ball in its opened box";
}

class BannerPictures : public BannerFlow {};

TEST_F(BannerPictures, EveryPanelWithTheBanner) {
    // The shared walk brings up each panel and calls back with the name of its state, which
    // becomes the picture's name. The second argument is not needed here.
    everyPanelWithTheBanner(Course::Sky, [&](const std::string& state, const std::string&) {
        shootScreen(scene(), "banner_" + state);
    });
}

TEST_F(BannerPictures, EveryPanelOfTheWaterCourseWithTheBanner) {
    everyPanelWithTheBanner(Course::Water, [&](const std::string& state, const std::string&) {
        // A prefix of its own keeps these pictures from overwriting those of the sky course,
        // should both walks report the same state names.
        shootScreen(scene(), "banner_water_" + state);
    });
}

TEST_F(ScreenPictures, TheDialogs) {
    // Unlike the boots at level 12, this one leaves out IS_Tishi=0, and the unlock dialog is up
    // right after it without any click.
    boot({"Money=1280", "GamePass=11"});
    const ScreenShot unlock = shoot("unlock");
    const std::string frame = "UIPanel/UnlockUIPanel(Clone)/Frame";
    EXPECT_TRUE(unlock.showsSprite(frame + "/Picture"));
    EXPECT_TRUE(unlock.showsText(frame + "/Headline"));
    EXPECT_TRUE(unlock.showsText(frame + "/Info"));
    EXPECT_TRUE(unlock.showsSprite("UIPanel/UnlockUIPanel(Clone)/But"));
    click("UIPanel/UnlockUIPanel(Clone)/NO");
    frames(2);
    click(kMain + "/Money/AddMoney");
    seconds(0.3);
    const ScreenShot grant = shoot("coin_grant");
    const std::string card = "UIPanel/AddCoinUIPanel(Clone)/BG";
    EXPECT_TRUE(grant.showsText(card + "/Amount"));
    EXPECT_TRUE(grant.showsSprite(card + "/VideoGet_But"));
    EXPECT_TRUE(grant.showsSprite(card + "/Back_But"));
    click(card + "/VideoGet_But");
    seconds(0.6);
    shoot("coin_grant_flight");
    // Waits for the coin flight to be gone before the grant dialog beneath it is closed.
    ASSERT_TRUE(runUntil([this] { return find("UIPanel/CoinTweenUIPanel(Clone)") == nullptr; }, 4));
    click(card + "/Back_But");
    frames(2);

    // Lowers the level in the live profile only. At 4 the second course is still locked, so the
    // click brings up the notice, whereas at level 12 the same click switches the course.
    game::PlayerPrefsMgr::Instance().GamePass = 4;
    click(kMain + "/Pattern_But/#2");
    seconds(0.3);
    shoot("locked_course");
    click("UIPanel/PatternUIPanel(Clone)/Brack");
    frames(2);

    if (engine::Node* main = find(kMain)) main->destroy();
    frames(1);
    // Opened directly, which saves playing through the water levels to reach it.
    game::OpenUIPanel("TipsMaxPassUIPanel");
    seconds(0.3);
    shoot("all_water_levels");
}

TEST_F(ScreenPictures, MainScreenOfTheWaterCourse) {
    // Level 12 is high enough for the click below to switch to the water course.
    boot({"Money=40", "GamePass=12", "IS_Tishi=0"});
    click(kMain + "/Pattern_But/#2");
    frames(2);
    const ScreenShot water = shoot("main_water");
    EXPECT_TRUE(water.showsText(kMain + "/Money/Text"));
    EXPECT_TRUE(water.showsSprite(kMain + "/Pattern_But/But"));
    EXPECT_TRUE(water.showsText(kMain + "/Root_Pass/#1/#0"));
}

}  // namespace
