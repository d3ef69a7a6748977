// The consent a fresh start asks for: the privacy agreement panel opens over the loading screen,
// and only the player's agreement (or one stored by an earlier run) lets the course and the main
// screen come up.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "game/core/Common.h"
#include "game/core/GameRoot_Taye.h"
#include "sdk/core/KXLocalStorage.h"
#include "sdk/core/KxConstant.h"
#include "sdk/core/KxUtils.h"
#include "tests/game/ui/flow/ui_flow.h"

using namespace uitest;

namespace {

// Starts the game with the stored consent left out, answers the panel through its buttons, and
// checks both the live scene and the trace. The scene tells which screens and course exist now;
// the trace tells how often a panel was opened along the way. The trace can be read only through
// finish(), which ends the runtime, so checks on nodes and storage come before it.
const std::string kPanel = "UIPanel/PrivacyPanel(Clone)";
const std::string kLoading = "UIPanel/LoadingUIPanel";

class StartConsent : public UiFlow {
protected:
    void SetUp() override {
        UiFlow::SetUp();
        // Without this flag boot() adds a stored consent of 1 and the panel would not be asked
        // for. It must be set before boot() builds its options.
        askPrivacy = true;
    }
    // The fallback -1 tells "nothing stored" apart from a stored 0 or 1.
    int storedConsent() { return KXLocalStorage::getIntItem(KxConstant::ST_KEY_PRIVACY_PANEL, -1); }
};

TEST_F(StartConsent, AFreshStartAsksOverTheLoadingScreenAndWaits) {
    boot();
    ASSERT_NE(find(kPanel), nullptr);
    // 180 frames without an answer, enough to show that the wait does not time out within three
    // seconds.
    seconds(3);
    EXPECT_NE(find(kPanel), nullptr);
    EXPECT_NE(find(kLoading), nullptr) << "the loading screen stays under the panel";
    EXPECT_EQ(find(kMain), nullptr);
    EXPECT_FALSE(game::GameRoot_Taye::GameRoot) << "no course is built before the answer";
    EXPECT_TRUE(find(kPanel + "/MainPanel")->activeSelf());

    const auto opened = panels(finish(), "open");
    EXPECT_EQ(std::count(opened.begin(), opened.end(), "PrivacyPanel"), 1) << "asked once, not every frame";
}

// One way through the panel. The name becomes the test's suffix, so it has to be unique and made
// of letters, digits or underscores.
struct AnswerCase {
    const char* name;
    std::vector<const char*> presses;  // buttons of the panel, in order
    bool starts;                       // the course and the main screen come up
};

class ConsentAnswer : public StartConsent, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(ConsentAnswer, DecidesWhetherTheGameStarts) {
    const AnswerCase& c = GetParam();
    boot();
    // click() asserts that the button is active, so the cases that go on to CheckPanel also prove
    // that the first refusal brought it up.
    for (const char* button : c.presses) click(kPanel + "/" + button);
    frames(2);
    EXPECT_EQ(find(kPanel) != nullptr, !c.starts);
    EXPECT_EQ(find(kMain) != nullptr, c.starts);
    EXPECT_EQ(find(kLoading) == nullptr, c.starts);
    EXPECT_EQ(static_cast<bool>(game::GameRoot_Taye::GameRoot), c.starts);
    // A refusal must leave the key unwritten, hence -1 and not 0.
    EXPECT_EQ(storedConsent(), c.starts ? 1 : -1);
    EXPECT_FALSE(game::Common::isGame) << "the press on the panel does not also start a run";

    const auto trace = finish();
    EXPECT_EQ(logged(trace, "调用退出游戏功能"), !c.starts) << "refusing twice exits the game";
    const auto opened = panels(trace, "open");
    EXPECT_EQ(std::count(opened.begin(), opened.end(), "MainUIPanel"), c.starts ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Panel, ConsentAnswer,
    ::testing::Values(AnswerCase{"Agree", {"MainPanel/BtnOK"}, true},
                      AnswerCase{"RefuseThenAgree", {"MainPanel/BtnCancel", "CheckPanel/BtnOK"}, true},
                      AnswerCase{"RefuseTwice", {"MainPanel/BtnCancel", "CheckPanel/BtnCancel"}, false}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(StartConsent, AStoredConsentSkipsThePanelOnTheNextStart) {
    boot();
    click(kPanel + "/MainPanel/BtnOK");
    // Ends the first run; its data folder stays, and the second boot reads the consent from there.
    finish();

    // askPrivacy is still true, so boot() adds no consent of its own and the stored answer alone
    // has to skip the panel.
    boot();
    EXPECT_EQ(find(kPanel), nullptr);
    EXPECT_NE(find(kMain), nullptr);
    EXPECT_TRUE(game::GameRoot_Taye::GameRoot);
    const auto trace = finish();
    const auto opened = panels(trace, "open");
    EXPECT_EQ(std::count(opened.begin(), opened.end(), "PrivacyPanel"), 0);
    EXPECT_TRUE(logged(trace, "[registerPrivacyPanelCloseEvent] #privacyIsOk=1"));
}

TEST_F(StartConsent, ABrokenPanelTemplateDoesNotHoldTheGameOnTheLoadingScreen) {
    // The test's asset folder comes first: its broken copy hides the game's panel.
    std::filesystem::create_directories(assets / "SdkViews");
    // A lone brace is invalid JSON. The unnamed stream closes at the end of this statement, so the
    // file is complete before boot() reads it.
    std::ofstream(assets / "SdkViews/PrivacyPanel.json") << "{";
    boot();
    EXPECT_NE(find(kMain), nullptr);
    EXPECT_EQ(storedConsent(), -1) << "no consent is stored that the player never gave";
    EXPECT_TRUE(logged(finish(), "隐私协议弹窗预制体不存在！"));
}

}  // namespace
