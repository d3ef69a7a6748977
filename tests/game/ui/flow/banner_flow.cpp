/*
 * Takes the game through its screens with the packaged adverts switched on and hands each state to
 * a callback. Panels that the main screen leads to are opened by clicks and left by their own back
 * buttons, so each such step starts and ends on the main screen. The tap, the HUD and the pause
 * follow; after those the result, chest and dialog panels are opened directly and destroyed by
 * hand. The order matters, because the steps after the tap no longer go back to the main screen.
 */
#include "tests/game/ui/flow/banner_flow.h"

#include "engine/input/input.h"
#include "engine/input/script.h"
#include "game/core/GameRoot_Taye.h"
#include "game/ui/GameOverUIPanel.h"
#include "game/ui/OpenBoxUIPanel.h"
#include "game/ui/UIPanelBase.h"

namespace uitest {

// An interstitial may or may not have come up, so finding none is no error; one frame passes
// either way.
void BannerFlow::closeInterstitial() {
    const std::string close = "UIPanel/NativeIntersititialAd(Clone)/Card/BtnClose";
    if (find(close)) click(close);
    frames(1);
}

// A failed ASSERT ends this helper but not the walk that called it.
void BannerFlow::leaveBy(const std::string& button) {
    click(button);
    ASSERT_TRUE(runUntil([this] { return find(kMain) != nullptr; }, 2)) << button << " leads back";
    frames(2);
}

void BannerFlow::everyPanelWithTheBanner(
    Course course, const std::function<void(const std::string& state, const std::string& panel)>& visit) {
    const bool water = course == Course::Water;
    // The water course opens after the first sky levels.
    boot(
        {"Money=5000", "GameKey=3", water ? "GamePass=12" : "GamePass=7", "Hp=3", "Hp_water=3", "IS_Tishi=0"},
        true);
    // Level 12 opens the water course for the switch, while IS_Tishi=0 stops the unlock prompt
    // from taking the main screen's place.
    if (water) {
        click(kMain + "/Pattern_But/#2");
        frames(2);
        ASSERT_TRUE(game::GameRoot_Taye::Is(game::GameName::Marivo))
            << "the course switch opens the water course";
    }
    ASSERT_NE(find(kBanner), nullptr) << "the main screen shows the banner";
    visit("main", kMain);

    // The button path is relative to the main screen and the back path to the opened panel.
    struct FromMain {
        const char* state;
        const char* button;
        const char* panel;
        const char* back;
    };
    const FromMain fromMain[] = {
        {"settings", "Set_But", "SetUIPanel(Clone)", "#0/GoBack"},
        {"ball_shop", "PlayerSkin_But/But", "ShopSkinUIPanel(Clone)", "Black"},
        {"sky_shop", "SkyBoxSkin_But/But", "ShopSkinUIPanel(Clone)", "Black"},
        {"wheel", "Turntable_But/But", "TurntableUIPanel(Clone)", "Black_But"},
        {"locked_course", "Pattern_But/But", "PatternUIPanel(Clone)", "Brack"},
        {"coin_grant", "Money/AddMoney", "AddCoinUIPanel(Clone)", "BG/Back_But"},
    };
    for (const auto& step : fromMain) {
        if (water && std::string(step.state) == "locked_course") continue;
        click(kMain + "/" + step.button);
        seconds(0.4);
        closeInterstitial();
        const std::string panel = std::string("UIPanel/") + step.panel;
        ASSERT_NE(find(panel), nullptr) << step.state;
        visit(step.state, panel);
        leaveBy(panel + "/" + step.back);
    }

    auto& input = *scene().service<engine::Input>();
    input.press(engine::InputScript::toScreen({540, 1100}, input.screenSize()));
    frames(1);
    input.release();
    frames(2);
    ASSERT_NE(find("UIPanel/GameUIPanel"), nullptr) << "a tap starts the run";
    visit("hud", "UIPanel/GameUIPanel");
    click("UIPanel/GameUIPanel/Suspend_But");
    closeInterstitial();
    visit("pause", "UIPanel/PauseUIPanel(Clone)");
    click("UIPanel/PauseUIPanel(Clone)/BG/Btn_ContinueGame");
    seconds(0.3);

    for (const bool win : {true, false}) {
        // No level is finished here, so the HUD of the running game and the result of the previous
        // pass are removed by hand; each visit then finds one result panel.
        if (engine::Node* hud = find("UIPanel/GameUIPanel")) hud->destroy();
        if (engine::Node* result = find("UIPanel/GameOverUIPanel(Clone)")) result->destroy();
        frames(1);
        game::OpenUIPanelAs<game::GameOverUIPanel>("GameOverUIPanel")->StartInFo(win);
        seconds(0.3);
        closeInterstitial();
        seconds(1.2);
        visit(win ? "result_win" : "result_lose", "UIPanel/GameOverUIPanel(Clone)");
    }
    find("UIPanel/GameOverUIPanel(Clone)")->destroy();
    frames(1);

    const std::string chest = "UIPanel/OpenBoxUIPanel(Clone)";
    auto* boxes = game::OpenUIPanelAs<game::OpenBoxUIPanel>("OpenBoxUIPanel");
    seconds(0.3);
    visit("chest", chest);
    // Opens the box at awardballIndex first and then two that hide coins; with these three open,
    // the Black node has to turn active within 4 seconds.
    click(chest + "/BG/Root_Box/#" + std::to_string(boxes->awardballIndex) + "/#2");
    openCoinBoxes(2);
    ASSERT_TRUE(runUntil([&] { return find(chest + "/BG/Black")->activeSelf(); }, 4));
    visit("chest_turn_over", chest);
    find(chest)->destroy();
    frames(1);

    for (const char* dialog : {"UnlockUIPanel", "TipsMaxPassUIPanel"}) {
        // Normal play shows these two only at certain levels, so they are opened directly.
        game::OpenUIPanel(dialog);
        seconds(0.3);
        const std::string panel = std::string("UIPanel/") + dialog + "(Clone)";
        ASSERT_NE(find(panel), nullptr) << dialog;
        visit(dialog, panel);
        find(panel)->destroy();
        frames(1);
    }
}

}  // namespace uitest
