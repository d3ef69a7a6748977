// The main screen: level path and key row, starting a run by touching empty screen, the unlock
// prompt condition and the game-switch lock.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/input/script.h"
#include "engine/ui/text.h"
#include "game/core/Common.h"
#include "game/core/GameRoot_Taye.h"
#include "game/core/PlayerPrefsMgr.h"
#include "tests/game/ui/flow/ui_flow.h"

using namespace uitest;

namespace {

// The tests boot at a chosen level, touch or click the main screen, and then check nodes, game
// flags and the trace of panels and events. touch() goes through the input service at a point, so
// whatever lies there decides the outcome, while click() names a node. A main screen that can no
// longer be found means it has handed over to another panel, which is how starting a run, the
// prompts and the lock notice are recognised. The trace begins at boot, so full panel lists start
// with LoadingUIPanel.
class MainScreen : public UiFlow {
protected:
    // Looked up afresh on each call, since the screen may have been closed or replaced in between;
    // null means there is none.
    engine::Node* main() { return find(kMain); }
    // A touch held on a canvas point (top-left origin) for a few frames.
    void touch(engine::Vec2 canvasPoint) {
        auto& input = *scene().service<engine::Input>();
        input.press(engine::InputScript::toScreen(canvasPoint, input.screenSize()));
        frames(3);
        input.release();
        frames(2);
    }
};

// A stored level, the three labels expected from left to right, and whether the marker in front of
// them is active.
struct PathCase {
    int gamePass;
    const char* shown[3];
    bool marker;
};

class LevelPath : public MainScreen, public ::testing::WithParamInterface<PathCase> {};

TEST_P(LevelPath, ShowsTheCurrentLevelAndTheTwoAfterIt) {
    const PathCase& c = GetParam();
    boot({"GamePass=" + std::to_string(c.gamePass)});
    engine::Node* path = find(kMain + "/Root_Pass");
    ASSERT_NE(path, nullptr);
    // Child 0 of the path is the marker, so the labels sit in children 1 to 3.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(textAt(path->find("#" + std::to_string(i + 1) + "/#0")), c.shown[i]);
    EXPECT_EQ(path->child(0)->activeSelf(), c.marker) << "the marker before the current level";
}

// Level 1 has nothing before it and hides the marker; level 7 shows it, followed by 7, 8 and 9.
INSTANTIATE_TEST_SUITE_P(MainScreen, LevelPath,
                         ::testing::Values(PathCase{1, {"1", "2", "3"}, false},
                                           PathCase{7, {"7", "8", "9"}, true}));

TEST_F(MainScreen, KeySlotsLightFromTheLeftForTheKeysHeld) {
    for (int keys = 0; keys <= 3; ++keys) {
        boot({"GameKey=" + std::to_string(keys)});
        // With two keys, slots 0 and 1 are lit and slot 2 is dark.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(find(kMain + "/Root_Key/#" + std::to_string(i) + "/#0")->activeSelf(), i < keys)
                << keys << " keys, slot " << i;
    }
}

TEST_F(MainScreen, ATouchOnEmptyScreenStartsExactlyOneRun) {
    boot();
    touch({540, 1100});
    // The second touch lands on the same point once the run has begun and must not start another,
    // so addLevelReset is expected once.
    touch({540, 1100});
    EXPECT_TRUE(game::Common::isGame);
    EXPECT_EQ(main(), nullptr) << "the main screen hands over to the HUD";
    EXPECT_NE(find("UIPanel/GameUIPanel"), nullptr) << "the HUD is named for the screens that look for it";

    const auto trace = finish();
    EXPECT_EQ(recordsOf(trace, "event", "name", "addLevelReset").size(), 1u);
    EXPECT_EQ(panels(trace, "open"),
              (std::vector<std::string>{"LoadingUIPanel", "MainUIPanel", "GameUIPanel"}));
    EXPECT_EQ(panels(trace, "close"), (std::vector<std::string>{"LoadingUIPanel", "MainUIPanel"}));
    EXPECT_TRUE(logged(trace, "玩家点击,进入第一关")) << "the first-start milestone at level 1";
}

TEST_F(MainScreen, TouchesOnButtonsAndCountersNeverStartARun) {
    boot();
    // Both points are offsets from (540, 960), with the upward part subtracted because y grows
    // downwards: (878, 92) here and (120, 740) next.
    touch({540 + 330 + 8, 960 - 868});  // the coin counter's number
    touch({540 - 420, 960 - 220});      // the settings button
    EXPECT_FALSE(game::Common::isGame);
    const auto trace = finish();
    EXPECT_TRUE(recordsOf(trace, "event", "name", "addLevelReset").empty());
    EXPECT_EQ(panels(trace, "open"),
              (std::vector<std::string>{"LoadingUIPanel", "MainUIPanel", "SetUIPanel"}))
        << "the settings button did its own job";
}

// A stored level, the IS_Tishi flag as 0 or 1, and whether the prompt should replace the main
// screen.
struct UnlockCase {
    int gamePass;
    int tishi;
    bool prompt;
};

class UnlockPrompt : public MainScreen, public ::testing::WithParamInterface<UnlockCase> {};

// Unlocklevel is 10 by default: the prompt belongs to the first main screen at level 11.
TEST_P(UnlockPrompt, ComesOnceTheSkyCounterIsOnePastTheUnlockLevel) {
    const UnlockCase& c = GetParam();
    boot({"GamePass=" + std::to_string(c.gamePass), "IS_Tishi=" + std::to_string(c.tishi)});
    // The cases are built around 10, so a different unlock level has to stop the test here.
    ASSERT_EQ(game::GameRoot_Taye::Unlocklevel, 10);
    frames(2);
    EXPECT_EQ(main() == nullptr, c.prompt);
    const auto opened = panels(finish(), "open");
    const bool prompted = std::find(opened.begin(), opened.end(), "UnlockUIPanel") != opened.end();
    EXPECT_EQ(prompted, c.prompt);
}

// Only level 11 with the flag set prompts; the others miss by one level below, one level above, or
// the flag.
INSTANTIATE_TEST_SUITE_P(MainScreen, UnlockPrompt,
                         ::testing::Values(UnlockCase{11, 1, true}, UnlockCase{10, 1, false},
                                           UnlockCase{12, 1, false}, UnlockCase{11, 0, false}));

struct LockCase {
    int gamePass;
    bool locked;
};

class GameSwitchLock : public MainScreen, public ::testing::WithParamInterface<LockCase> {};

TEST_P(GameSwitchLock, ShowsTheLevelToPassWhileTheWaterCourseIsLocked) {
    const LockCase& c = GetParam();
    // IS_Tishi=0 keeps the unlock prompt away, which at level 11 would replace the main screen
    // before the switch could be checked.
    boot({"GamePass=" + std::to_string(c.gamePass), "IS_Tishi=0"});
    engine::Node* pattern = find(kMain + "/Pattern_But");
    ASSERT_NE(pattern, nullptr);
    // Children 0 and 1 appear only while locked, and the label under child 1 gives the level to
    // pass; child 2 is the part that is clicked.
    EXPECT_EQ(pattern->child(0)->activeSelf(), c.locked);
    EXPECT_EQ(pattern->child(1)->activeSelf(), c.locked);
    if (c.locked) {
        EXPECT_EQ(textAt(pattern->find("#1/#0")), "10");
    }

    click(kMain + "/Pattern_But/#2");
    frames(2);
    const bool mainOpen = main() != nullptr;
    EXPECT_EQ(mainOpen, !c.locked) << "a locked switch hands over to its notice; an open one stays";
    if (!c.locked) {
        EXPECT_TRUE(game::GameRoot_Taye::Is(game::GameName::Marivo));
        EXPECT_FALSE(find(kMain + "/Root_Key")->activeSelf()) << "the water course has no keys";
        // The water course counts its own levels: it shows 1 although GamePass is 11.
        EXPECT_EQ(textAt(find(kMain + "/Root_Pass/#1/#0")), "1") << "the water course's own level";
    }
    const auto opened = panels(finish(), "open");
    EXPECT_EQ(std::count(opened.begin(), opened.end(), "PatternUIPanel"), c.locked ? 1 : 0);
}

// The two sides of the boundary: level 10 still has to be passed, and at 11 it has been.
INSTANTIATE_TEST_SUITE_P(MainScreen, GameSwitchLock,
                         ::testing::Values(LockCase{10, true}, LockCase{11, false}));

TEST_F(MainScreen, SwitchingGamesKeepsOneCoinGrantBehindThePlusButton) {
    boot({"GamePass=12", "IS_Tishi=0"});
    click(kMain + "/Pattern_But/#2");
    click(kMain + "/Pattern_But/#2");
    EXPECT_TRUE(game::GameRoot_Taye::Is(game::GameName::Altrix)) << "switched there and back";
    EXPECT_TRUE(find(kMain + "/Root_Key")->activeSelf()) << "the sky course shows its keys again";
    // A handler attached again on each switch would open the coin panel more than once for this
    // single click.
    click(kMain + "/Money/AddMoney");
    const auto opened = panels(finish(), "open");
    EXPECT_EQ(std::count(opened.begin(), opened.end(), "AddCoinUIPanel"), 1);
}

TEST_F(MainScreen, TheAllWaterLevelsNoticeComesOnceAndItsFlagIsStored) {
    boot({"GamePass=12", "GamePass_Water=16", "IS_Tishi=0"});
    click(kMain + "/Pattern_But/#2");  // to the water course; the notice belongs to a new main screen
    // Opening the settings and going back is what brings up a new main screen, this time with the
    // water course selected.
    click(kMain + "/Set_But");
    seconds(0.3);
    click("UIPanel/SetUIPanel(Clone)/#0/GoBack");
    seconds(0.4);
    EXPECT_EQ(main(), nullptr) << "the new main screen handed over to the notice";
    EXPECT_FALSE(game::PlayerPrefsMgr::Instance().IS_TishiMax);
    const auto opened = panels(finish(), "open");
    EXPECT_EQ(std::count(opened.begin(), opened.end(), "TipsMaxPassUIPanel"), 1);

    // This boot does not name IS_TishiMax, so the false value has to carry over from the first
    // game.
    boot({"GameKey=0"});
    EXPECT_FALSE(game::PlayerPrefsMgr::Instance().IS_TishiMax) << "stored by the main screen's refresh";
}

}  // namespace
