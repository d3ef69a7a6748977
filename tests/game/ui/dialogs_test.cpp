// The one-question dialogs around the main screen: the water-course unlock prompt (its
// condition, its two answers and what its going does), the locked-course notice and the
// all-water-levels notice.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/input/script.h"
#include "engine/storage/stored_settings.h"
#include "engine/ui/text.h"
#include "game/core/Common.h"
#include "game/core/GameRoot_Taye.h"
#include "game/core/PlayerPrefsMgr.h"
#include "game/play/Game_Scene_Water.h"
#include "tests/game/ui/flow/ui_flow.h"

using namespace uitest;
namespace GameName = game::GameName;
using game::GameRoot_Taye;

namespace {

const std::string kUnlock = "UIPanel/UnlockUIPanel(Clone)";

class Dialogs : public UiFlow {
protected:
    std::string text(const std::string& path) {
        auto* t = find(path) ? find(path)->getComponent<engine::ui::Text>() : nullptr;
        return t ? t->text() : "<no text>";
    }
    int storedInt(const std::string& key) {
        return scene().service<engine::StoredSettings>()->store().getInt(key, -1);
    }
    // A course root that runs: its level controller has built its piece.
    bool courseRoot(const char* name) {
        // Each lookup tolerates null, so a course that is not loaded gives false; the tests use
        // this to check that the other course's root is gone as well as that the right one runs.
        engine::Node* root = find(name);
        engine::Node* pieces = root ? root->find("LevelRoot") : nullptr;
        return pieces && pieces->childCount() > 0;
    }
};

// One row per answer: the button under the prompt, then the course, its root node and the level
// label expected once the main screen is back.
struct AnswerCase {
    const char* button;
    const char* course;
    const char* root;
    const char* firstLevel;  // on the main screen's level path afterwards
};

class UnlockAnswer : public Dialogs, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(UnlockAnswer, EitherAnswerLeadsToTheMainScreenOfItsCourseAndThePromptComesOnce) {
    const AnswerCase& c = GetParam();
    // No IS_Tishi is stored here, so level 11 brings up the prompt; the tests below that want no
    // prompt at level 12 store IS_Tishi=0.
    boot({"GamePass=11"});
    ASSERT_NE(find(kUnlock), nullptr) << "the first main screen at level 11 hands over to the prompt";
    EXPECT_EQ(find(kMain), nullptr);

    click(kUnlock + "/" + c.button);
    frames(1);
    EXPECT_EQ(find(kUnlock), nullptr);
    ASSERT_NE(find(kMain), nullptr) << "the prompt's going opens the main screen";
    EXPECT_TRUE(GameRoot_Taye::Is(c.course));
    EXPECT_TRUE(courseRoot(c.root));
    EXPECT_EQ(text(kMain + "/Root_Pass/#1/#0"), c.firstLevel);
    EXPECT_FALSE(game::PlayerPrefsMgr::Instance().IS_Tishi);
    EXPECT_EQ(storedInt("IS_Tishi"), 0) << "stored by the main screen's refresh";
    const auto trace = finish();
    const auto opened = panels(trace, "open");
    // The first opening is the one that gave way to the prompt, the second follows the answer.
    EXPECT_EQ(std::count(opened.begin(), opened.end(), "MainUIPanel"), 2);

    // No settings are passed, so this start sees only what the first run left in the data folder.
    boot();
    EXPECT_NE(find(kMain), nullptr) << "no prompt at the next start";
    EXPECT_EQ(find(kUnlock), nullptr);
}

// Accepting starts the water course at its own level 1; refusing stays on the sky course at the
// stored level 11.
INSTANTIATE_TEST_SUITE_P(Dialogs, UnlockAnswer,
                         ::testing::Values(AnswerCase{"But", GameName::Marivo, "GameRoot_Water(Clone)", "1"},
                                           AnswerCase{"NO", GameName::Altrix, "GameRoot(Clone)", "11"}));

TEST_F(Dialogs, AnUnansweredUnlockPromptComesAgainAtTheNextStart) {
    boot({"GamePass=11"});
    ASSERT_NE(find(kUnlock), nullptr);
    // The prompt was shown but not answered, and showing it must not store anything that keeps it
    // from coming back.
    boot();
    EXPECT_NE(find(kUnlock), nullptr);
    EXPECT_EQ(find(kMain), nullptr);
}

TEST_F(Dialogs, TheLockedCourseNoticeNamesTheLevelToPassAndLeadsBack) {
    boot({"GamePass=4"});
    // With GamePass=4 the second course is still locked, so the button leads to the notice, whose
    // label names level 10, instead of switching.
    click(kMain + "/Pattern_But/#2");
    frames(1);
    const std::string notice = "UIPanel/PatternUIPanel(Clone)";
    ASSERT_NE(find(notice), nullptr);
    EXPECT_EQ(find(kMain), nullptr);
    EXPECT_EQ(text(notice + "/#0/#0"), "10");
    click(notice + "/Brack");
    frames(1);
    EXPECT_EQ(find(notice), nullptr);
    EXPECT_NE(find(kMain), nullptr);
    EXPECT_TRUE(GameRoot_Taye::Is(GameName::Altrix)) << "still locked: no switch";
}

TEST_F(Dialogs, TheAllWaterLevelsNoticeTakesThePlayerBackToTheSkyCourse) {
    // GamePass=12 opens the water course, IS_Tishi=0 keeps the unlock prompt away, and
    // GamePass_Water=16 is the counter after the last water win.
    boot({"GamePass=12", "GamePass_Water=16", "IS_Tishi=0"});
    click(kMain + "/Pattern_But/#2");  // to the water course; the notice belongs to a new main screen
    click(kMain + "/Set_But");
    seconds(0.3);
    click("UIPanel/SetUIPanel(Clone)/#0/GoBack");
    seconds(0.4);
    const std::string notice = "UIPanel/TipsMaxPassUIPanel(Clone)";
    ASSERT_NE(find(notice), nullptr);
    ASSERT_TRUE(courseRoot("GameRoot_Water(Clone)"));

    click(notice + "/#0/#0");
    frames(1);
    EXPECT_EQ(find(notice), nullptr);
    EXPECT_TRUE(GameRoot_Taye::Is(GameName::Altrix));
    EXPECT_TRUE(courseRoot("GameRoot(Clone)"));
    EXPECT_FALSE(courseRoot("GameRoot_Water(Clone)"));
    ASSERT_NE(find(kMain), nullptr);
    EXPECT_TRUE(find(kMain + "/Root_Key")->activeSelf()) << "the sky course's main screen";
    EXPECT_EQ(text(kMain + "/Root_Pass/#1/#0"), "12");
    EXPECT_EQ(storedInt("IS_TishiMax"), 0);
}

TEST_F(Dialogs, TheLastWaterWinLeadsToTheAllWaterLevelsNoticeAndBackToTheSky) {
    // One win short of the case above: counter 15 loads Water_Level16, and winning it raises the
    // counter to 16, which brings up the notice.
    boot({"GamePass=12", "GamePass_Water=15", "IS_Tishi=0"});
    click(kMain + "/Pattern_But/#2");
    frames(1);
    ASSERT_NE(find("GameRoot_Water(Clone)/LevelRoot/Water_Level16(Clone)"), nullptr);
    auto* water = find("GameRoot_Water(Clone)")->getComponent<game::Game_Scene_Water>();

    auto& input = *scene().service<engine::Input>();
    // The tap is given as a canvas point and converted to the screen's size. Press and release are
    // frames apart so that the game sees both states.
    input.press(engine::InputScript::toScreen({540, 1100}, input.screenSize()));
    frames(2);
    input.release();
    frames(2);
    ASSERT_TRUE(game::Common::isGame) << "the tap on the water main screen started the level";
    // Placing the ball on the end object's Win node replaces playing the level; the win itself is
    // left to the game, which has up to 4 seconds to open the result screen.
    water->_playerBall->setPosition(water->_endObj->find("Win")->position());
    ASSERT_TRUE(runUntil([&] { return find("UIPanel/GameOverUIPanel(Clone)") != nullptr; }, 4));
    EXPECT_TRUE(find("UIPanel/GameOverUIPanel(Clone)/GameWin")->activeSelf());

    click("UIPanel/GameOverUIPanel(Clone)/GameWin/NextLevel_But");
    const std::string notice = "UIPanel/TipsMaxPassUIPanel(Clone)";
    ASSERT_TRUE(runUntil([&] { return find(notice) != nullptr; }, 4))
        << "the notice comes after the fifteenth win";
    EXPECT_EQ(game::PlayerPrefsMgr::Instance().GamePass_Water, 16);
    EXPECT_NE(find("GameRoot_Water(Clone)/LevelRoot/Water_Level2(Clone)"), nullptr)
        << "counter 16 plays piece 2 again";
    click(notice + "/#0/#0");
    frames(1);
    EXPECT_TRUE(GameRoot_Taye::Is(GameName::Altrix));
    EXPECT_TRUE(courseRoot("GameRoot(Clone)"));
    EXPECT_EQ(game::PlayerPrefsMgr::Instance().GamePass, 12) << "the sky course kept its own counter";
}

}  // namespace
