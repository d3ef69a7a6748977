// The editor and desktop side of the SDK: the debug tool's operations, the utilities, the toast,
// native messages reaching the facade, and no Java VM anywhere.
#include <gtest/gtest.h>
#include <jni.h>

#include <algorithm>
#include <set>

#include "engine/base/clock.h"
#include "engine/input/input.h"
#include "engine/scene/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"
#include "engine/ui/text.h"
#include "sdk/core/AndroidJavaClassHelper.h"
#include "sdk/core/KxToolDebug.h"
#include "sdk/core/PlatUtils.h"
#include "tests/sdk/core/sdk_test_support.h"

namespace {

class DesktopSdk : public sdktest::SdkCoreTest {
protected:
    // A ready SDK on the given platform, its login answered at once as the editor's is.
    void launch(engine::Platform platform) {
        KxSdk::install(scene, {platform, ""});
        KxUtils::setAdManagerHooks(sdktest::recordingAdManagerHooks());
        // Answering inside the call makes the SDK ready before LaunchAdCompent returns, so the
        // cases need no frames to wait for it.
        KxToolDebug::setLogin([](KxToolDebug::LoginCallBack callBack) { callBack(true, ""); });
        KxSdk::addFacadeNodes(scene);
        KxUtils::LaunchAdCompent();
        // Drops the output of the launch, so the cases can compare the whole log text with what
        // their own calls wrote.
        logs.clear();
    }
};

struct ToolCall {
    const char* name;
    std::function<void(KxToolDebug&)> call;
    const char* line;
};

// The table is run on a tool made here and not on the facade's own, and the whole log is compared,
// so an additional line would fail as well.
TEST_F(DesktopSdk, DebugToolOperationsOnlyLog) {
    launch(engine::Platform::Editor);
    ASSERT_TRUE(KxUtils::commonIsInit) << "the editor's login answers at once";
    const std::vector<ToolCall> calls{
        {"jumpMoreGame", [](KxToolDebug& t) { t.jumpMoreGame(); }, "[KxCommon]:点击了更多游戏挂件"},
        {"jumpPravicy", [](KxToolDebug& t) { t.jumpPravicy(); }, "[KxCommon]:点击了隐私协议挂件"},
        {"exitGame", [](KxToolDebug& t) { t.exitGame(); }, "[KxCommon]:调用退出游戏功能"},
        {"vibrate 1", [](KxToolDebug& t) { t.vibrate(VibrateType::Short); }, "[KxCommon]:调用了短震动"},
        {"vibrate 2", [](KxToolDebug& t) { t.vibrate(VibrateType::Long); }, "[KxCommon]:调用了长震动"},
        {"vibrate 3", [](KxToolDebug& t) { t.vibrate(static_cast<VibrateType>(3)); },
         "[KxCommon]:调用了长震动"},
        {"ReportLevel", [](KxToolDebug& t) { t.ReportLevel("complete", 12); },
         "[KxCommon]:关卡上报：#levelStatus=complete #level=12，成功！"},
    };
    KxToolDebug tool;
    for (const ToolCall& c : calls) {
        logs.clear();
        c.call(tool);
        EXPECT_EQ(logs.text(), std::string(c.line) + "\n") << c.name;
    }
    logs.clear();
    // These two do nothing, not even log, so they are checked apart from the table.
    tool.showKxRealNameAuthPanel();
    tool.sendEvent("k");
    EXPECT_EQ(logs.text(), "");

    std::vector<std::pair<bool, std::string>> answers;
    // Unlike the Android tool, this one calls back before it returns, with success and a fixed
    // text. Collecting the answers in a vector also shows that there is only one.
    tool.getDeviceInfo(KxJson::object(),
                       [&](bool ok, const std::string& text) { answers.emplace_back(ok, text); });
    EXPECT_EQ(answers, (std::vector<std::pair<bool, std::string>>{{true, "微信获取设备信息完成"}}));
}

TEST_F(DesktopSdk, FacadeUtilitiesOutsideAndroid) {
    launch(engine::Platform::Editor);
    KxUtils::showKxRealNameAuthPanel();
    EXPECT_TRUE(logs.contains("[KxCommon]:当前平台不显示实名弹窗！"));
    KxUtils::exitGame();
    EXPECT_TRUE(logs.contains("[KxCommon]:调用退出游戏功能"));
    KxUtils::goMiniGame("g7");
    EXPECT_TRUE(logs.contains("[KxCommon]:跳转到小游戏 #gameId：g7"));
    EXPECT_EQ(KxUtils::kyxSystemInfo(), "");
    bool closed = false;
    KxUtils::showLoadPageWechatInterstitialAd("p1", [&] { closed = true; });
    // With no ad to show, the close handler runs within the call; a game that waits for it before
    // going on would otherwise hang.
    EXPECT_TRUE(closed);
    EXPECT_TRUE(logs.contains("showLoadPageWechatInterstitialAd: p1"));
    logs.clear();
    KxUtils::Vibrate(200);
    // A call that tried JNI here would leave an error line, so an empty log shows that none was
    // attempted.
    EXPECT_EQ(logs.text(), "") << "vibration exists on Android only";
}

// The text has no dashes and no capitals. The set drops duplicates, so 100 entries at the end mean
// that 100 different ids were made.
TEST_F(DesktopSdk, UuidsAre32LowerCaseHexDigitsAndDiffer) {
    std::set<std::string> ids;
    for (int i = 0; i < 100; ++i) {
        const std::string id = KxUtils::agenerteUUID();
        EXPECT_EQ(id.size(), 32u);
        EXPECT_TRUE(std::all_of(id.begin(), id.end(), [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
        })) << id;
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), 100u);
}

TEST_F(DesktopSdk, TheTimeStampIsTheEngineClockInMilliseconds) {
    // A fixed source makes the result exact. The value does not fit in 32 bits, so it also shows
    // that the milliseconds are not cut short.
    engine::clock::setSource([] { return std::int64_t{1700000000123}; });
    EXPECT_EQ(KxUtils::ConvertDateTimeToLong(), 1700000000123);
    // The clock source is shared by the whole process; an empty function takes the fixed time away
    // again before other cases run.
    engine::clock::setSource({});
}

TEST_F(DesktopSdk, AToastLivesThreeSecondsUnderTheUiRoot) {
    launch(engine::Platform::Editor);
    engine::Node& uiPanel = scene.createNode("UIPanel");
    // The toast is sized against this canvas, so the root needs one before showMsg is called.
    uiPanel.addComponent<engine::ui::Canvas>();
    KxUtils::showMsg("金币不足");
    ASSERT_EQ(uiPanel.childCount(), 1u);
    // The reference turns false once the node is destroyed, which lets the end of the test ask
    // about it; a plain pointer would dangle.
    const engine::NodeRef toast(uiPanel.child(0));
    EXPECT_EQ(toast->name(), "KxToast");
    EXPECT_EQ(engine::ui::rectSize(*toast), engine::Vec2(1080, 80)) << "the full width in portrait";
    const auto* backing = toast->getComponent<engine::ui::Image>();
    ASSERT_NE(backing, nullptr);
    EXPECT_EQ(backing->colour(), engine::Vec4(0, 0, 0, 122.0f / 255.0f)) << "translucent, not opaque";
    const engine::Node* label = toast->find("Text");
    ASSERT_NE(label, nullptr);
    const auto* text = label->getComponent<engine::ui::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "金币不足");
    EXPECT_EQ(text->fontSize(), 45);
    EXPECT_EQ(text->colour(), engine::Vec4(1, 1, 1, 1));
    EXPECT_EQ(engine::ui::rectSize(*label), engine::Vec2(1080, 60));

    // Frames last 0.25 s: eleven make 2.75 s and the toast is still there, the twelfth reaches 3 s
    // and removes it.
    frames(11);
    EXPECT_TRUE(toast) << "2.75 s";
    frames(1);
    EXPECT_FALSE(toast);
}

TEST_F(DesktopSdk, ALandscapeToastSpansSeventyPercent) {
    launch(engine::Platform::Editor);
    // The toast reads the screen size when it is created, so the wide screen has to be set first.
    // The width is then 0.7 * 1080 = 756 and not the full 1080.
    scene.addService<engine::Input>().setScreenSize({1920, 1080});
    engine::Node& uiPanel = scene.createNode("UIPanel");
    uiPanel.addComponent<engine::ui::Canvas>();
    KxUtils::showMsg("x");
    EXPECT_FLOAT_EQ(engine::ui::rectSize(*uiPanel.child(0)).x, 0.7f * 1080);
}

// Without a parent node the toast is dropped with a log line, so showMsg can be called before the
// UI exists.
TEST_F(DesktopSdk, AToastWithoutUiRootIsLoggedAndSkipped) {
    launch(engine::Platform::Editor);
    KxUtils::showMsg("x");
    EXPECT_TRUE(logs.contains("没有 UIPanel 节点"));
}

// Sends by node name and method name, the way the native side addresses the facade. The two Kyx
// messages are accepted but add no video result, so the list holds just the first text.
TEST_F(DesktopSdk, NativeMessagesReachTheFacadeNode) {
    launch(engine::Platform::Editor);
    EXPECT_TRUE(scene.sendMessage("KxUtils", "rewardVideoAdCallBack", R"({"code":1,"msg":"ok"})"));
    EXPECT_TRUE(scene.sendMessage("KxUtils", "KyxEventAd", "anything"));
    EXPECT_TRUE(scene.sendMessage("KxUtils", "KyxEventAdWithObj", "anything"));
    EXPECT_EQ(KxUtils::adManager->videoResults, (std::vector<std::string>{R"({"code":1,"msg":"ok"})"}));
    EXPECT_TRUE(logs.contains(R"([KxCommon]:rewardVideoAdCallBack result：{"code":1,"msg":"ok"})"));
    // An unknown name is logged and does not throw, so a message this facade does not handle
    // cannot stop the game.
    scene.sendMessage("KxUtils", "noSuchMessage", "");
    EXPECT_TRUE(logs.contains("未知的原生消息 noSuchMessage"));
}

// No case of this program starts a VM, so none exists after any of them.
TEST_F(DesktopSdk, NoJavaVmIsEverCreatedOutsideAndroid) {
    for (const auto platform : {engine::Platform::Editor, engine::Platform::Desktop}) {
        // Without the reset the second launch would keep the first platform's facade, and the
        // desktop round would test the editor again.
        KxSdk::reset();
        launch(platform);
        KxUtils::kxTool->jumpMoreGame();
        KxUtils::kxTool->vibrate(VibrateType::Long);
        KxUtils::showKxRealNameAuthPanel();
        KxUtils::Vibrate(100);
        frames(3);
        EXPECT_TRUE(KxUtils::commonIsInit);
    }
    // Starts at -1, so the zero checked below must have been written by the call. A null buffer of
    // length 0 asks for the count alone.
    jsize created = -1;
    ASSERT_EQ(JNI_GetCreatedJavaVMs(nullptr, 0, &created), JNI_OK);
    EXPECT_EQ(created, 0);
    EXPECT_FALSE(AndroidJavaClassHelper::Instance) << "the native bridge was never created";
}

}  // namespace
