// The editor's substitute adverts: the agent's switches and refresh timers, the views' scale,
// placement and buttons (pressed through the UI system), the cross-promotion icon's wobble and the
// components that request adverts while enabled.
#include <cmath>
#include <vector>

#include "engine/base/trace.h"
#include "engine/input/script.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "sdk/ads/KxAdAgentDebug.h"
#include "sdk/ads/KxAdAgentNativeAndroid.h"
#include "sdk/ads/KxAdRequestComponents.h"
#include "sdk/ads/KxAdViews.h"
#include "sdk/ads/KxNativeAdViews.h"
#include "sdk/ads/RecommentIcon.h"
#include "tests/sdk/ads/ads_test_support.h"

namespace {

using adstest::occurrences;

class NativeAdViews : public adstest::AdsTest {
protected:
    // Counts creations by their log line, refreshes included. Clearing the log sets the count back
    // to zero.
    int bannersMade() const { return occurrences(logs.text(), "[KxCommon]:[createNativeBanner]"); }

    // A press and release on the button at a path below the scene root, as a player's finger.
    void click(const std::string& path) {
        // The point is in UI coordinates and is converted with the current screen size, so a case
        // that changes the size can still click.
        const auto point = engine::ui::clickPoint(scene, path);
        ASSERT_TRUE(point) << "no button at " << path;
        input.press(engine::InputScript::toScreen(*point, input.screenSize()));
        // Press and release get a frame apiece; without the one between them the UI would never
        // see the button held down.
        frames(1, 1.0f / 60);
        input.release();
        frames(1, 1.0f / 60);
    }
};

// --- the editor agent ----------------------------------------------------------------------------

TEST_F(NativeAdViews, TheBannerRefreshesEveryPeriodUntilHidden) {
    launchEditor(R"({"banner_refresh_time": 30})");
    manager().showBannerAd(KxAdLocation::Home);
    EXPECT_EQ(bannersMade(), 1);
    EXPECT_TRUE(logs.contains("[KxCommon]:服务器Banner 配置：#refreshBannerTime:30"));
    // 119 frames of 0.25 s make 29.75 s. The 120th completes the 30 s period and creates the
    // second banner.
    frames(119);
    EXPECT_EQ(bannersMade(), 1);
    frames(1);
    EXPECT_EQ(bannersMade(), 2);
    EXPECT_TRUE(logs.contains("[KxCommon]:定时30秒刷新Banner！"));
    EXPECT_EQ(scene.find("UIPanel")->getComponentsInChildren<NativeBannerAd>().size(), 1u)
        << "each refresh replaces the view";

    manager().hideBannerAd();
    // The frame lets the removed view leave the tree before the search below looks for it.
    frames(1);
    EXPECT_FALSE(KxAdViews::_nativeBannerAd);
    EXPECT_TRUE(scene.find("UIPanel")->getComponentsInChildren<NativeBannerAd>().empty());
    frames(240);
    EXPECT_EQ(bannersMade(), 2);
}

// Two requests create two banners and one shared timer adds a third after 30 s. If the first timer
// were still running the count would be 4.
TEST_F(NativeAdViews, TwoBannerRequestsLeaveOneRefreshTimer) {
    launchEditor(R"({"banner_refresh_time": 30})");
    manager().showBannerAd(KxAdLocation::Home);
    manager().showBannerAd(KxAdLocation::Skin);
    frames(120);
    EXPECT_EQ(bannersMade(), 3);
}

// Switches may be JSON booleans or text in either case: "False" turns the banner off, "true"
// leaves interstitials on, and the log prints both as True or False. Home is listed as on, so its
// banner is there to be hidden.
TEST_F(NativeAdViews, ALocationSwitchedOffHidesTheBanner) {
    launchEditor(R"({"banner_refresh_time": 30, "ad_location_configs": [
                        {"location": 1, "show_banner_ad": true, "show_intersitial_ad": true},
                        {"location": 3, "show_banner_ad": "False", "show_intersitial_ad": "true"}]})");
    manager().showBannerAd(KxAdLocation::Home);
    ASSERT_TRUE(KxAdViews::_nativeBannerAd);
    manager().showBannerAd(KxAdLocation::Skin);
    EXPECT_TRUE(
        logs.contains("[KxCommon]:当前位置服务器Banner的配置：#location=3 #show_banner_ad=False "
                      "#show_intersitial_ad=True"));
    EXPECT_TRUE(logs.contains("[KxCommon]:当前位置不显示Banner！"));
    EXPECT_FALSE(KxAdViews::_nativeBannerAd);
    frames(120);
    // One creation in total: the refused request made no view, and the 30 s after it brought no
    // refresh.
    EXPECT_EQ(bannersMade(), 1) << "the hide stopped the refresh";
}

// The first entry's location isn't a number, so the entry is dropped with its two false switches
// and Skin still shows a banner. The entry after it must still be read, which Home's missing
// banner proves.
TEST_F(NativeAdViews, ABrokenSwitchEntryIsLoggedAndItsLocationKeepsBothKinds) {
    launchEditor(
        R"({"ad_location_configs": [{"location": "x3", "show_banner_ad": false, "show_intersitial_ad": false},
                                             {"location": 1, "show_banner_ad": false, "show_intersitial_ad": true}]})");
    EXPECT_TRUE(logs.contains("ad_location_configs 配置项格式错误，已忽略")) << logs.text();
    manager().showBannerAd(KxAdLocation::Skin);
    EXPECT_TRUE(KxAdViews::_nativeBannerAd);
    manager().showBannerAd(KxAdLocation::Home);
    EXPECT_FALSE(KxAdViews::_nativeBannerAd);
}

// 2 s is under the 3 s limit, so 15 s applies, or 60 frames. The configured value is logged as it
// came, before the replacement is reported.
TEST_F(NativeAdViews, TheIconRefreshesEveryFifteenSecondsWhenConfiguredShorter) {
    launchEditor(R"({"native_icon_refresh_time": 2})");
    manager().showNativeIconAd(KxAdParame(uiPanel, 40, 300, -1, -1));
    EXPECT_TRUE(logs.contains("[KxCommon]:服务器原生悬浮ICON 配置：#icon_jump_native=2"));
    EXPECT_TRUE(logs.contains("[KxCommon]:悬浮ICON必须大于3秒，当前默认为15秒刷新"));
    ASSERT_TRUE(KxAdViews::_nativeIconAd);
    frames(59);
    // The fragment leaves out the number of seconds, so a refresh at an unexpected period would be
    // caught too.
    EXPECT_FALSE(logs.contains("秒刷新ICON！"));
    frames(1);
    EXPECT_EQ(occurrences(logs.text(), "[KxCommon]:定时15秒刷新ICON！"), 1);
    manager().hideNativeIcon();
    // 30 s, room for two more refreshes if hiding had left the timer running.
    frames(120);
    EXPECT_EQ(occurrences(logs.text(), "定时15秒刷新ICON！"), 1);
    EXPECT_FALSE(KxAdViews::_nativeIconAd);
}

TEST_F(NativeAdViews, TheTimedInterstitialPassesEveryGate) {
    // The editor agent reads the timer's period only after a switch list.
    launchEditor(R"({"ad_location_configs": [], "interval_time_show_cp": 45, "first_show_ad_time": 50,
                    "interstitial_show_interval_time": 60})");
    // Requests and created views are counted apart, because the timer logs its request even when a
    // later gate refuses it.
    auto timedRequests = [this] {
        return occurrences(logs.text(), "[KxCommon]:展示插屏广告 #location=99999");
    };
    auto shown = [this] { return occurrences(logs.text(), "[KxCommon]:[createNativeIntersitial]"); };
    // The first 50 s are quiet, so the request at 45 s is refused. At 90 s that is over and
    // nothing has been shown yet; at 135 s only 45 of the 60 s gap have passed; at 180 s it is 90
    // s.
    frames(180);  // 45 s: still in the quiet period
    EXPECT_EQ(timedRequests(), 1);
    EXPECT_TRUE(logs.contains("[KxCommon]:定时调用插屏广告！"));
    EXPECT_EQ(shown(), 0);
    frames(180);  // 90 s: the first interstitial of the run
    EXPECT_EQ(timedRequests(), 2);
    EXPECT_EQ(shown(), 1);
    frames(180);  // 135 s: 45 s after the last one, inside the 60 s gap
    EXPECT_EQ(timedRequests(), 3);
    EXPECT_EQ(shown(), 1);
    frames(180);  // 180 s
    EXPECT_EQ(timedRequests(), 4);
    EXPECT_EQ(shown(), 2);
}

// A template that isn't set and a path that leads to no asset end alike: a log line and a null
// result, which callers have to expect.
TEST_F(NativeAdViews, WithoutTemplatesNothingIsShown) {
    launchEditor("{}");
    KxAdViews::nativeBannerAdTemplate.clear();
    KxAdViews::nativeIntersitialAdTemplate = "AdViews/Missing";
    EXPECT_EQ(KxAdViews::createNativeBanner(), nullptr);
    EXPECT_TRUE(logs.contains("[KxCommon]:原生Banner预制体不存在！"));
    EXPECT_EQ(KxAdViews::createNativeIntersitial(), nullptr);
    EXPECT_TRUE(logs.contains("[KxCommon]:原生插屏预制体不存在！"));
}

// --- views ---------------------------------------------------------------------------------------

TEST_F(NativeAdViews, CreatingTheBannerTwiceLeavesOneView) {
    // The static reference moves to the new view at once, while the tree is checked a frame later,
    // when the replaced view has gone.
    launchEditor("{}");
    NativeBannerAd* first = KxAdViews::createNativeBanner();
    NativeBannerAd* second = KxAdViews::createNativeBanner();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(KxAdViews::_nativeBannerAd.get(), second);
    frames(1);
    const auto views = scene.find("UIPanel")->getComponentsInChildren<NativeBannerAd>();
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0], second);
    EXPECT_EQ(second->node().parent(), scene.find("UIPanel"));
    EXPECT_EQ(second->node().localScale(), engine::Vec3(1));
}

// The scale is the one expected on both x and z.
struct ScreenCase {
    engine::Vec2 pixels;
    float scale;
};

// The factor grows in whole steps and landscape takes 0.7 of it: 2160x3840 gives 2, 3840x2160
// gives 2 × 0.7 = 1.4, and 2400x1080 gives 0.7. Screens below the reference keep 1, and 1280x720
// does so even in landscape.
TEST_F(NativeAdViews, TheInterstitialViewScalesByWholeReferenceWidths) {
    launchEditor("{}");
    for (const ScreenCase c :
         {ScreenCase{{2400, 1080}, 0.7f}, ScreenCase{{1280, 720}, 1}, ScreenCase{{1080, 1920}, 1},
          ScreenCase{{720, 1280}, 1}, ScreenCase{{2160, 3840}, 2}, ScreenCase{{3840, 2160}, 1.4f}}) {
        SCOPED_TRACE(testing::Message() << c.pixels.x << "x" << c.pixels.y);
        // The size must be set first. No frame runs before the checks, so the scale has to be
        // right as soon as the view is created.
        input.setScreenSize(c.pixels);
        NativeIntersititialAd* view = KxAdViews::createNativeIntersitial();
        ASSERT_NE(view, nullptr);
        EXPECT_FLOAT_EQ(view->node().localScale().x, c.scale);
        EXPECT_FLOAT_EQ(view->node().localScale().z, c.scale);
        EXPECT_EQ(view->node().localPosition(), engine::Vec3(0));
    }
}

// The request's numbers are left, top, right, bottom and then scale. A margin of -1 is unset,
// while 0 is a real margin that puts the node flush with the edge.
struct PlacementCase {
    const char* name;
    KxAdParame p;
    engine::Vec3 position;
};

// Positions are measured from the parent's centre, so this parent's edges lie at ±500 and ±1000. A
// right margin of 0 gives 500 - 100 = 400, and a bottom margin of 500 gives -(1000 - 50 - 500) =
// -450. An axis with no margin stays at 0.
TEST_F(NativeAdViews, SetNodeTransformMeasuresMarginsFromTheParentsEdges) {
    launchEditor("{}");
    engine::Node& parent = scene.createNode("Parent", uiPanel.get());
    parent.addComponent<engine::ui::UiRect>().setSize({1000, 2000});
    // A node of 200 × 100: at scale 0.5 its half extents are 50 × 25.
    const PlacementCase cases[] = {
        {"right and bottom", KxAdParame(parent, -1, -1, 0, 500), {400, -(1000 - 50 - 500), 0}},
        {"left wins over right", KxAdParame(parent, 100, -1, 0, -1), {100 + 100 - 500, 0, 0}},
        {"top wins over bottom", KxAdParame(parent, -1, 30, -1, 500), {0, 1000 - 50 - 30, 0}},
        {"scaled", KxAdParame(parent, 0, 0, -1, -1, 0.5f), {50 - 500, 1000 - 25, 0}},
        {"nothing set", KxAdParame(parent, -1, -1, -1, -1), {0, 0, 0}},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Node& node = scene.createNode("Widget");
        // The size comes before the placement, which needs the half extents. At scale 0.5 the node
        // counts as 100 × 50, so left 0 gives 50 - 500 = -450 and top 0 gives 1000 - 25 = 975.
        node.addComponent<engine::ui::UiRect>().setSize({200, 100});
        KxUtils::setNodeTransform(node, c.p);
        EXPECT_EQ(node.parent(), &parent);
        EXPECT_EQ(node.localPosition(), c.position);
        EXPECT_EQ(node.localScale(), engine::Vec3(c.p.scale));
    }

    engine::Node& orphan = scene.createNode("Orphan");
    orphan.addComponent<engine::ui::UiRect>().setSize({200, 100});
    // The panel fills the 1080 × 1920 screen, so its edges are at 540 and 960. The top right
    // corner therefore puts the node's centre at (440, 910).
    KxUtils::setNodeTransform(orphan, KxAdParame({}, -1, 0, 0, -1));
    EXPECT_EQ(orphan.parent(), uiPanel.get()) << "no parent given: the UI root";
    EXPECT_EQ(orphan.localPosition(), engine::Vec3(540 - 100, 960 - 50, 0));
}

// The icon's half extents are 100 × 125, so left 40 gives 40 + 100 - 540 = -400 and top 300 gives
// 960 - 125 - 300 = 535.
TEST_F(NativeAdViews, TheIconViewIsPlacedByItsRequest) {
    launchEditor("{}");
    NativeIconAd* icon = KxAdViews::createNativeIcon(KxAdParame(uiPanel, 40, 300, -1, -1));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->node().localPosition(), engine::Vec3(40 + 100 - 540, 960 - 125 - 300, 0));
}

// buttonLine is logged for any of the buttons, clickLine just for those that count as a click on
// the advert.
struct ButtonCase {
    const char* view;
    const char* button;
    const char* buttonLine;
    const char* clickLine;  // null: the button closes the view
};

TEST_F(NativeAdViews, ViewButtonsCloseOrCountAClick) {
    launchEditor("{}");
    const ButtonCase cases[] = {
        {"NativeBannerAd", "BtnDownLoad", "NativeBanner btnName >>>BtnDownLoad",
         "[KxCommon]:点击了原生Banner广告"},
        {"NativeBannerAd", "BtnHideDownLoad", "NativeBanner btnName >>>BtnHideDownLoad",
         "点击了原生Banner广告"},
        {"NativeBannerAd", "BtnClose", "NativeBanner btnName >>>BtnClose", nullptr},
        {"NativeIntersititialAd", "Card/BtnDownLoad",
         "[KxCommon]:NativeIntersititialAd btnName >>>BtnDownLoad", "[KxCommon]:点击了原生插屏广告"},
        {"NativeIntersititialAd", "Card/BtnClose", "[KxCommon]:NativeIntersititialAd btnName >>>BtnClose",
         nullptr},
        {"NativeIconAd", "BtnDownLoad", "NativeIcon btnName >>>BtnDownLoad",
         "[KxCommon]:点击了原生悬浮ICON广告"},
        {"NativeIconAd", "BtnClose", "NativeIcon btnName >>>BtnClose", nullptr},
    };
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(std::string(c.view) + " " + c.button);
        const std::string view(c.view);
        if (view == "NativeBannerAd") KxAdViews::createNativeBanner();
        if (view == "NativeIntersititialAd") KxAdViews::createNativeIntersitial();
        if (view == "NativeIconAd") KxAdViews::createNativeIcon(KxAdParame(uiPanel, 100, 400, -1, -1));
        // A download case leaves its view open, and the next case may create the same kind again.
        // After this frame the replaced view is gone and the path leads to the new one.
        frames(1);
        // Lines from creating the view or from an earlier case must not satisfy the checks below.
        logs.clear();
        click("UIPanel/" + view + "(Clone)/" + c.button);
        EXPECT_TRUE(logs.contains(c.buttonLine)) << logs.text();
        if (c.clickLine != nullptr) {
            EXPECT_TRUE(logs.contains(c.clickLine)) << logs.text();
            // Counting a click leaves the advert open; closing is up to its own button.
            EXPECT_NE(scene.find("UIPanel/" + view + "(Clone)"), nullptr);
        } else {
            EXPECT_EQ(scene.find("UIPanel/" + view + "(Clone)"), nullptr);
        }
    }
}

TEST_F(NativeAdViews, TheTraceRecordsViewsOpeningAndClosing) {
    launchEditor("{}");
    const auto file =
        std::filesystem::temp_directory_path() / ("kx-ads-trace-" + std::to_string(::getpid()) + ".jsonl");
    // Tracing starts after the launch and right before the banner is created, so the list holds
    // this view's two records.
    ASSERT_TRUE(engine::trace::open(file));
    KxAdViews::createNativeBanner();
    frames(1, 1.0f / 60);
    click("UIPanel/NativeBannerAd(Clone)/BtnClose");
    // The trace is closed before it is read, so that its records are complete in the file.
    engine::trace::close();
    std::vector<std::string> panels;
    std::ifstream in(file);
    // The file holds one JSON object per line, and records of other kinds are passed over.
    for (std::string line; std::getline(in, line);) {
        const auto record = nlohmann::json::parse(line);
        if (record["kind"] == "panel")
            panels.push_back(record["name"].get<std::string>() + " " + record["action"].get<std::string>());
    }
    std::filesystem::remove(file);
    EXPECT_EQ(panels,
              (std::vector<std::string>{"NativeBannerAd(Clone) open", "NativeBannerAd(Clone) close"}));
}

// --- the cross-promotion icon --------------------------------------------------------------------

class CrossPromotion : public NativeAdViews {
protected:
    // The id is set after the icon has been instantiated, so it has to be read at the press and
    // not when the icon starts.
    RecommentIcon& placeIcon(const std::string& gameId) {
        engine::Node* node = scene.instantiate("AdViews/RecommentIcon", uiPanel.get());
        EXPECT_NE(node, nullptr);
        auto* icon = node->getComponent<RecommentIcon>();
        icon->gameId = gameId;
        return *icon;
    }
};

TEST_F(CrossPromotion, WobblesInBurstsOfSixSwingsWithAFiveSecondRest) {
    launchEditor("{}");
    RecommentIcon& icon = placeIcon("");
    std::vector<float> tilts;
    // 44 frames cover the burst: 2 down to the first -4, five swings of 8 frames, and 2 back to
    // upright.
    for (int i = 0; i < 44; ++i) {
        frames(1, 0.25f);
        tilts.push_back(icon.dir.z);
        // The dot product of two unit quaternions is close to 1 when they describe the same
        // rotation. The absolute value is needed because q and -q are the same rotation.
        EXPECT_GT(std::abs(glm::dot(icon.backGround->localRotation(), engine::fromEuler({0, 0, icon.dir.z}))),
                  0.99999f)
            << "frame " << i;
    }
    std::vector<float> expected{-2, -4};
    for (int swing = 0; swing < 5; ++swing) expected.insert(expected.end(), {-2, 0, 2, 4, 2, 0, -2, -4});
    expected.insert(expected.end(), {-2, 0});
    EXPECT_EQ(tilts, expected);
    EXPECT_FALSE(icon.isRotate);
    // The tilt reached -4 six times, once at the start and once at the end of each of the five
    // full swings.
    EXPECT_EQ(icon.count, 6);

    // Upright and still for five seconds of game time, counted from the frame the rest began.
    const double restBegan = scene.time().time - 0.25 * 2;
    // The rest counts from the sixth -4, two frames before the loop began, so the return to
    // upright is part of it. The 10 s bound ends the loop if the wobble never resumes.
    while (!icon.isRotate && scene.time().time < restBegan + 10) {
        EXPECT_EQ(icon.dir.z, 0);
        frames(1, 0.25f);
    }
    // The end of the rest can only be noticed on a frame, so it may be off by one step of 0.25 s,
    // plus a little for rounding.
    EXPECT_NEAR(scene.time().time - restBegan, 5.0, 0.25 + 1e-6);
    EXPECT_EQ(icon.count, 0);
    frames(1);
    // The first burst began with -2, the next one begins on the other side.
    EXPECT_EQ(icon.dir.z, 2) << "it swings on, upwards";
}

TEST_F(CrossPromotion, ShowsItsTitleAndCanBeClosedAndReopened) {
    launchEditor("{}");
    RecommentIcon& icon = placeIcon("");
    auto* title =
        scene.find("UIPanel/RecommentIcon(Clone)/BackGround/Title")->getComponent<engine::ui::Text>();
    EXPECT_EQ(title->text(), "海岛大冒险");
    frames(1);
    click("UIPanel/RecommentIcon(Clone)/BackGround/BtnClose");
    // Closing hides the background child and leaves the icon's own node active. That is why the
    // node is switched off and on next: enabling it brings the background back.
    EXPECT_FALSE(icon.backGround->activeSelf());
    icon.node().setActive(false);
    icon.node().setActive(true);
    EXPECT_TRUE(icon.backGround->activeSelf());
}

// The press is logged in both passes. Without an id it ends in a warning; with one the event is
// reported and the jump is made.
TEST_F(CrossPromotion, APressOpensTheGameOnlyWhenItHasAnId) {
    for (const std::string gameId : {"", "wx_quendo"}) {
        SCOPED_TRACE(gameId);
        launchEditor("{}");
        placeIcon(gameId);
        frames(1);
        logs.clear();
        click("UIPanel/RecommentIcon(Clone)/BackGround/BtnDownLoad");
        EXPECT_TRUE(logs.contains("点击了互推"));
        // Comparing with gameId.empty() checks both directions, so a line that appears in the
        // wrong pass fails as well.
        EXPECT_EQ(logs.contains("未设置跳转小游戏的appID"), gameId.empty()) << logs.text();
        EXPECT_EQ(logs.contains("上报自定义事件:点击了互推"), !gameId.empty()) << logs.text();
        EXPECT_EQ(logs.contains("[KxCommon]:跳转到小游戏 #gameId：wx_quendo"), !gameId.empty());
        // The scene lives on between passes. The icon has to be out of the tree before the next
        // pass looks up the same path.
        scene.find("UIPanel/RecommentIcon(Clone)")->destroy();
        frames(1);
        adstest::resetSdk();
    }
}

// --- components that request adverts -------------------------------------------------------------

TEST_F(NativeAdViews, DisablingABanneradNodeHidesTheBannerAndAnInsteradNodeDoesNothing) {
    launchEditor("{}");
    engine::Node& bannerNode = scene.createNode("Banner", uiPanel.get());
    // The node is active when the component is added, before pos is set. Switching it off and on
    // makes the component request again, this time with Skin, location 3.
    bannerNode.addComponent<bannerad>().pos = KxAdLocation::Skin;
    bannerNode.setActive(false);
    bannerNode.setActive(true);
    EXPECT_TRUE(logs.contains("[KxCommon]:展示Banner广告 #location=3"));
    EXPECT_TRUE(KxAdViews::_nativeBannerAd);
    bannerNode.setActive(false);
    EXPECT_TRUE(logs.contains("[KxCommon]:隐藏Banner广告"));
    EXPECT_FALSE(KxAdViews::_nativeBannerAd);

    engine::Node& interstitialNode = scene.createNode("Interstitial", uiPanel.get());
    // Here the node is off while the component is added and pos is set, so its first enabling
    // already asks for Pause, location 5.
    interstitialNode.setActive(false);
    interstitialNode.addComponent<insterad>().pos = KxAdLocation::Pause;
    interstitialNode.setActive(true);
    EXPECT_TRUE(logs.contains("[KxCommon]:展示插屏广告 #location=5"));
    ASSERT_TRUE(KxAdViews::_nativeIntersitialAd);
    // With the log cleared, an empty text shows that disabling neither hides nor requests
    // anything, and the interstitial stays open. A banner node hides its banner instead.
    logs.clear();
    interstitialNode.setActive(false);
    EXPECT_EQ(logs.text(), "");
    EXPECT_TRUE(KxAdViews::_nativeIntersitialAd);
}

// --- the banner that moves a button ---------------------------------------------------------------

TEST_F(NativeAdViews, TheMovingButtonBannerLiftsTheButtonAndTheBannerReportSetsTheHeight) {
    // The estimated height depends on the platform: the button goes from -700 to -530 in the
    // editor (170) and to -375 on the desktop (325).
    for (const auto platform : {engine::Platform::Editor, engine::Platform::Desktop}) {
        SCOPED_TRACE(platform == engine::Platform::Editor ? "editor" : "desktop");
        launchEditor("{}", platform);
        engine::Node& button = scene.createNode("BtnNext", uiPanel.get());
        button.setLocalPosition({0, -700, 0});
        manager().ShowMoveBtnBanner(KxAdLocation::Skin, button);
        const float lift = platform == engine::Platform::Editor ? 170 : 325;
        EXPECT_EQ(button.localPosition().y, -700 + lift);
        EXPECT_EQ(manager().bannerHeight, lift);

        // Of these three reports just the first counts. The second is of another advert type and
        // the third is a click, so their 900 must not replace the 200.
        manager().adShowListener(RbAdType::NATIVE_BANNER, RbAdStatus::SHOW_SUCCESS, KxJson{{"height", 200}});
        manager().adShowListener(RbAdType::INTERSTITIAL, RbAdStatus::SHOW_SUCCESS, KxJson{{"height", 900}});
        manager().adShowListener(RbAdType::BANNER, RbAdStatus::CLICK, KxJson{{"height", 900}});
        EXPECT_EQ(manager().bannerShowCount, 1);
        EXPECT_EQ(manager().bannerHeight, 200);
        // A successful show that brings no height falls back to 315 on both platforms, whatever
        // the earlier value was.
        manager().adShowListener(RbAdType::BANNER, RbAdStatus::SHOW_SUCCESS, KxJson::object());
        EXPECT_EQ(manager().bannerHeight, 315);
        button.destroy();
        frames(1);
        adstest::resetSdk();
    }
}

// --- the Android agent without its native class --------------------------------------------------

TEST_F(NativeAdViews, AnAndroidAgentWithoutAJavaVmLogsAndCallsNothing) {
    // The agent is built by hand with no launch before it, so there is no VM to find. init has to
    // survive that, and a later request must return without a log line.
    KxUtils::directShowLog = true;
    KxAdAgentNativeAndroid agent;
    agent.init();
    EXPECT_TRUE(logs.contains("[KxCommon]:erro JNI类没有找到！ #msg=没有可用的 Java 虚拟机")) << logs.text();
    EXPECT_FALSE(KxAdAgentNativeAndroid::androidJavaClass);
    logs.clear();
    agent.showIntersititialVideoAd();
    EXPECT_EQ(logs.text(), "");
}

// --- the request's forms -------------------------------------------------------------------------

TEST(KxAdParameForms, TextAndJsonKeepTheirMemberOrder) {
    // This case has a bare scene without the fixture's input service, and the JSON still reports a
    // window of 1080 × 1920.
    engine::Scene scene;
    engine::Node& parent = scene.createNode("UIPanel");
    const KxAdParame p(parent, 100, 500, -1, -1, 0.8f);
    // The text form prints whole numbers without decimals and names the parent, while the JSON
    // form writes -1.0 and a null parent. Both are compared in full, so a reordered member fails.
    EXPECT_EQ(p.ToString(),
              "adParame: #location=0  #parent=UIPanel #left=100 #top=500 #right=-1 #bottom=-1 #scale=0.8");
    EXPECT_EQ(KxAdParame(3, true).toJson().dump(),
              R"({"location":3,"isTimeRefresh":true,"parent":null,"left":-1.0,"top":-1.0,"right":-1.0,)"
              R"("bottom":-1.0,"scale":1.0,"winSizeWidth":1080,"winSizeHeight":1920})");
    // A default entry belongs to no location and allows both kinds of advert.
    EXPECT_EQ(KxAdConfig{}.ToString(), "#location=-1 #show_banner_ad=True #show_intersitial_ad=True");
}

}  // namespace
