// The privacy and more-games widgets: shown only when the configuration switches them on, placed
// by their margins, replaced and hidden, and their buttons: the in-game agreement on the desktop,
// the native pages through the platform tool on Android.
#include "engine/ui/rect.h"
#include "sdk/core/KxTool.h"
#include "sdk/core/PlatUtils.h"
#include "tests/sdk/privacy/privacy_test_support.h"

namespace {

class Widgets : public privacytest::PrivacyTest {
protected:
    engine::NodeRef uiPanel() { return engine::NodeRef(find("UIPanel")); }
    // The main screen's two requests.
    void showBoth() {
        KxUtils::showMoreGamesWidget(KxAdParame(uiPanel(), 100, 500, -1, -1, 0.8f));
        KxUtils::showPrivacyWidget(KxAdParame(uiPanel(), -1, -1, 0, 500));
    }
};

struct SwitchCase {
    const char* section;
    bool privacy;
    bool moreGames;
};

TEST_F(Widgets, TheConfigurationSwitchesEachWidgetOn) {
    const SwitchCase cases[] = {
        {R"({"is_privacy": true, "is_more_game": true})", true, true},
        {R"({"is_privacy": true, "is_more_game": false})", true, false},
        {R"({"is_privacy": "false", "is_more_game": true})", false, true},
        {"{}", false, false},
    };
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.section);
        start(c.section);
        showBoth();
        EXPECT_EQ(find("UIPanel/PrivacyWidget(Clone)") != nullptr, c.privacy);
        EXPECT_EQ(find("UIPanel/MoreGameWidget(Clone)") != nullptr, c.moreGames);
        EXPECT_EQ(logs.contains("[KxCommon]:warn:用户协议挂件组件不显示！"), !c.privacy);
        EXPECT_EQ(logs.contains("[KxCommon]:warn:更多游戏挂件组件不显示！"), !c.moreGames);
        logs.clear();
    }
}

TEST_F(Widgets, EachWidgetSitsAtItsMarginsAndIsReplacedAndHidden) {
    start(R"({"is_privacy": true, "is_more_game": true})");
    showBoth();
    engine::Node* privacy = find("UIPanel/PrivacyWidget(Clone)");
    engine::Node* moreGames = find("UIPanel/MoreGameWidget(Clone)");
    ASSERT_TRUE(privacy && moreGames);
    const engine::Vec2 size = engine::ui::rectSize(*privacy);
    EXPECT_EQ(privacy->localPosition(), engine::Vec3(540 - size.x / 2, -(960 - size.y / 2 - 500), 0))
        << "against the right edge, 500 above the bottom";
    const engine::Vec2 moreSize = engine::ui::rectSize(*moreGames) * 0.8f;
    EXPECT_EQ(moreGames->localPosition(),
              engine::Vec3(100 + moreSize.x / 2 - 540, 960 - moreSize.y / 2 - 500, 0));
    EXPECT_TRUE(logs.contains(
        "[KxCommon]:ShowPrivacyWidget #adParame=adParame: #location=0  #parent=UIPanel #left=-1 "
        "#top=-1 #right=0 #bottom=500 #scale=1"));

    engine::NodeRef first(privacy);
    KxUtils::showPrivacyWidget(KxAdParame(uiPanel(), -1, -1, 0, 500));
    frames(1);
    EXPECT_FALSE(first) << "a second request replaces the widget";
    EXPECT_NE(find("UIPanel/PrivacyWidget(Clone)"), nullptr);

    KxUtils::showPrivacyWidget(std::nullopt);
    EXPECT_TRUE(logs.contains("[KxCommon]:ShowPrivacyWidget #adParame=null"));
    EXPECT_TRUE(logs.contains("[KxCommon]:erro , 传入节点的参数异常"));

    KxUtils::privacyWidgetTemplate.clear();
    KxUtils::showPrivacyWidget(KxAdParame(uiPanel(), -1, -1, 0, 500));
    EXPECT_TRUE(logs.contains("[KxCommon]:erro , 隐私协议挂件预制体不存在！"));
    frames(1);
    EXPECT_NE(find("UIPanel/PrivacyWidget(Clone)"), nullptr) << "the live widget stays";

    KxUtils::hidePrivacyWidget();
    KxUtils::hideMoreGamesWidget();
    frames(1);
    EXPECT_EQ(find("UIPanel/PrivacyWidget(Clone)"), nullptr);
    EXPECT_EQ(find("UIPanel/MoreGameWidget(Clone)"), nullptr);
    EXPECT_TRUE(logs.contains("[KxCommon]:隐藏隐私协议挂件！"));
    EXPECT_TRUE(logs.contains("[KxCommon]:warn:隐藏更多游戏挂件！"));
}

// Records what the widgets ask of the platform, as the Android tool's native pages would show.
class RecordingTool : public KxTool {
public:
    std::vector<std::string> calls;
    void init(const KxJson&) override {}
    void jumpMoreGame() override { calls.push_back("jumpMoreGame"); }
    void jumpPravicy() override { calls.push_back("jumpPravicy"); }
    void exitGame() override {}
    void vibrate(VibrateType) override {}
    void getDeviceInfo(const KxJson&, KxDeviceInfoCallBack) override {}
    void showKxRealNameAuthPanel() override {}
};

TEST_F(Widgets, TheButtonsOpenTheAgreementInGameOrTheNativePagesOnAndroid) {
    start(R"({"is_privacy": true, "is_more_game": true})");
    showBoth();
    click("UIPanel/MoreGameWidget(Clone)");
    EXPECT_TRUE(logs.contains("[KxCommon]:点击了更多游戏挂件"));
    click("UIPanel/PrivacyWidget(Clone)");
    engine::Node* panel = find("UIPanel/PrivacyPanel(Clone)");
    ASSERT_NE(panel, nullptr) << "the desktop opens the in-game agreement";
    EXPECT_TRUE(panel->find("ContentPanel")->activeInHierarchy());

    auto tool = std::make_shared<RecordingTool>();
    KxUtils::kxTool = tool;
    PlatUtils::setPlatform(engine::Platform::Android);
    KxUtils::privacyPanel->destroy();
    frames(1);
    click("UIPanel/PrivacyWidget(Clone)");
    click("UIPanel/MoreGameWidget(Clone)");
    EXPECT_EQ(tool->calls, (std::vector<std::string>{"jumpPravicy", "jumpMoreGame"}));
    EXPECT_EQ(find("UIPanel/PrivacyPanel(Clone)"), nullptr) << "no in-game panel on Android";
}

}  // namespace
