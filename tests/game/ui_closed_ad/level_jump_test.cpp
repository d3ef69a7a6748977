// The main screen's level-jump controls, which only closed-ad builds show: a chosen level of the
// running course is written to its counter and the game is loaded again there.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/text.h"
#include "game/core/GameRoot_Taye.h"
#include "game/core/PlayerPrefsMgr.h"
#include "sdk/core/KxUtils.h"
#include "tests/game/ui/flow/ui_flow.h"

// A program built in the wrong tree would test the other product.
TEST(ClosedAdBuild, TheSdkSwitchIsOff) {
    EXPECT_FALSE(KxUtils::openAd);
}

using namespace uitest;

namespace {

struct JumpCase {
    bool water;
    const char* root;  // the course root rebuilt by the loading screen
};

class LevelJump : public UiFlow, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(LevelJump, StepsTheChosenLevelAndReloadsTheCourseThere) {
    const JumpCase& c = GetParam();
    boot({"GamePass=12", "GamePass_Water=3", "IS_Tishi=0"});
    if (c.water) click(kMain + "/Pattern_But/#2");  // the switch sets the controls up again
    engine::Node* main = find(kMain);
    ASSERT_NE(main, nullptr);
    for (size_t i : {9, 10, 11}) EXPECT_TRUE(main->child(i)->activeSelf()) << "control " << i;
    const int from = c.water ? 3 : 12;
    EXPECT_EQ(textAt(find(kMain + "/Button/#0")), "载入" + std::to_string(from));

    click(kMain + "/#10");
    click(kMain + "/#10");
    click(kMain + "/#11");
    EXPECT_EQ(textAt(find(kMain + "/Button/#0")), "载入" + std::to_string(from + 1)) << "one step per press";
    engine::NodeRef oldRoot(find(c.root));
    ASSERT_TRUE(oldRoot);
    click(kMain + "/#9");
    EXPECT_EQ(find(kMain), nullptr);
    ASSERT_NE(find("UIPanel/LoadingUIPanel(Clone)"), nullptr);
    ASSERT_TRUE(runUntil([this] {
        return find("UIPanel/LoadingUIPanel(Clone)") == nullptr && find(kMain) != nullptr;
    })) << "the loading screen builds the course again and opens the main screen";
    EXPECT_FALSE(oldRoot) << "the old course root is gone";
    EXPECT_NE(find(c.root), nullptr);

    const auto& profile = game::PlayerPrefsMgr::Instance();
    EXPECT_EQ(c.water ? profile.GamePass_Water : profile.GamePass, from + 1);
    EXPECT_EQ(c.water ? profile.GamePass : profile.GamePass_Water, c.water ? 12 : 3)
        << "the other course keeps its level";
    EXPECT_EQ(textAt(find(kMain + "/Root_Pass/#1/#0")), std::to_string(from + 1));

    const auto opened = panels(finish(), "open");
    EXPECT_EQ(std::count(opened.begin(), opened.end(), "LoadingUIPanel"), 2)
        << "the start scene's loading screen and the reload's, each recorded once";
}

INSTANTIATE_TEST_SUITE_P(ClosedAd, LevelJump,
                         ::testing::Values(JumpCase{false, "GameRoot(Clone)"},
                                           JumpCase{true, "GameRoot_Water(Clone)"}));

}  // namespace
