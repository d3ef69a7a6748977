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
#include "tests/game/ui/banner_flow.h"
#include "tests/game/ui/screen_shot.h"
#include "tests/game/ui/ui_flow.h"

using namespace uitest;

namespace {

const std::filesystem::path kSource = ALTRIX_SOURCE_DIR;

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
    if (j.is_object()) {
        if (j.value("type", "") == "Image" && j.contains("sprite")) out.push_back(j["sprite"]);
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
    for (const auto& [key, value] : catalogue.items()) {
        if (value.is_string()) paths.push_back(value);
        if (value.is_array())
            for (const auto& p : value) paths.push_back(p);
    }
    for (const auto& path : paths) EXPECT_TRUE(sprites.count(path)) << path;
}

class ScreenPictures : public UiFlow {
protected:
    // Draws the next frame into <build>/screens/<name>.png; false when no OpenGL can be had.
    bool shoot(const std::string& name) { return shootScreen(scene(), name); }
    void startRun() {
        auto& input = *scene().service<engine::Input>();
        input.press(engine::InputScript::toScreen({540, 1100}, input.screenSize()));
        frames(1);
        input.release();
        frames(2);
    }
    game::GameOverUIPanel& result(bool win) {
        if (engine::Node* main = find("UIPanel/MainUIPanel(Clone)")) main->destroy();
        frames(1);
        auto* panel = game::OpenUIPanelAs<game::GameOverUIPanel>("GameOverUIPanel");
        panel->StartInFo(win);
        return *panel;
    }
};

TEST_F(ScreenPictures, EveryScreenOfThePlayLoop) {
    boot({"Money=1280", "GameKey=2", "GamePass=7", "Hp=3", "IS_Tishi=0"});
    if (!shoot("main_sky")) GTEST_SKIP() << "no OpenGL here";

    click("UIPanel/MainUIPanel(Clone)/Set_But");
    seconds(0.4);
    shoot("settings");
    click("UIPanel/SetUIPanel(Clone)/#0/#2");
    shoot("settings_sound_off");
    click("UIPanel/SetUIPanel(Clone)/#0/GoBack");
    seconds(0.4);

    startRun();
    shoot("hud");
    game::PlayerPrefsMgr::Instance().Money += 1;
    game::EventMgr::Instance().Emit("PlayerCollect", std::string("Coin"));
    auto* tips = game::OpenUIPanelAs<game::TipsUIPanel>("TipsUIPanel");
    tips->StartInfo("GetCion");
    seconds(0.15);
    shoot("hud_coin_pickup");
    seconds(0.6);
    click("UIPanel/GameUIPanel/Suspend_But");
    shoot("pause");
    click("UIPanel/PauseUIPanel(Clone)/BG/Btn_ContinueGame");
    seconds(0.3);

    result(true);
    seconds(0.3);
    shoot("result_win_opening");
    seconds(1.3);
    shoot("result_win");
    click("UIPanel/GameOverUIPanel(Clone)/GameWin/NextLevel_But");
    seconds(0.6);
    shoot("result_win_coins_burst");
    seconds(0.6);
    shoot("result_win_coins_flight");
    ASSERT_TRUE(runUntil([this] { return find("UIPanel/MainUIPanel(Clone)") != nullptr; }, 4));
    frames(2);
    shoot("main_after_win");

    result(false);
    seconds(1);
    shoot("result_lose");
    auto* notice = game::OpenUIPanelAs<game::TipsUIPanel>("TipsUIPanel");
    notice->StartInfo("FailToget");
    frames(2);
    shoot("toast_notice");
}

TEST_F(ScreenPictures, TheKeyChest) {
    boot({"Money=1280", "GameKey=3", "GamePass=7", "IS_Tishi=0"});
    if (engine::Node* main = find("UIPanel/MainUIPanel(Clone)")) main->destroy();
    frames(1);
    auto* chest = game::OpenUIPanelAs<game::OpenBoxUIPanel>("OpenBoxUIPanel");
    seconds(0.3);
    if (!shoot("chest")) GTEST_SKIP() << "no OpenGL here";
    const std::string boxes = "UIPanel/OpenBoxUIPanel(Clone)/BG/Root_Box/#";
    click(boxes + std::to_string(chest->awardballIndex) + "/#2");
    openCoinBoxes(2);
    seconds(0.3);
    shoot("chest_opening");
    ASSERT_TRUE(runUntil([this] { return find("UIPanel/OpenBoxUIPanel(Clone)/BG/Black")->activeSelf(); }, 4));
    shoot("chest_turn_over");
}

class BannerPictures : public BannerFlow {};

TEST_F(BannerPictures, EveryPanelWithTheBanner) {
    bool drawn = true;
    everyPanelWithTheBanner([&](const std::string& state, const std::string&) {
        if (drawn) drawn = shootScreen(scene(), "banner_" + state);
    });
    if (!drawn) GTEST_SKIP() << "no OpenGL here";
}

TEST_F(ScreenPictures, TheDialogs) {
    boot({"Money=1280", "GamePass=11"});
    if (!shoot("unlock")) GTEST_SKIP() << "no OpenGL here";
    click("UIPanel/UnlockUIPanel(Clone)/NO");
    frames(2);
    click("UIPanel/MainUIPanel(Clone)/Money/AddMoney");
    seconds(0.3);
    shoot("coin_grant");
    click("UIPanel/AddCoinUIPanel(Clone)/BG/VideoGet_But");
    seconds(0.6);
    shoot("coin_grant_flight");
    ASSERT_TRUE(runUntil([this] { return find("UIPanel/CoinTweenUIPanel(Clone)") == nullptr; }, 4));
    click("UIPanel/AddCoinUIPanel(Clone)/BG/Back_But");
    frames(2);

    game::PlayerPrefsMgr::Instance().GamePass = 4;
    click("UIPanel/MainUIPanel(Clone)/Pattern_But/#2");
    seconds(0.3);
    shoot("locked_course");
    click("UIPanel/PatternUIPanel(Clone)/Brack");
    frames(2);

    if (engine::Node* main = find("UIPanel/MainUIPanel(Clone)")) main->destroy();
    frames(1);
    game::OpenUIPanel("TipsMaxPassUIPanel");
    seconds(0.3);
    shoot("all_water_levels");
}

TEST_F(ScreenPictures, MainScreenOfTheWaterCourse) {
    boot({"Money=40", "GamePass=12", "IS_Tishi=0"});
    click("UIPanel/MainUIPanel(Clone)/Pattern_But/#2");
    frames(2);
    if (!shoot("main_water")) GTEST_SKIP() << "no OpenGL here";
}

}  // namespace
