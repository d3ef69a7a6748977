/*
 * Checks how presses become button clicks. Menu builds a small scene and counts the clicks on its
 * button, and its run method feeds in an input script, resolves click paths through clickPoint and
 * steps frames until the script has played out. The tests then look at the click count, the
 * selected node, the order of handlers or the draw list. The last suite does without Menu and
 * repeats one path click on screens of different shapes.
 */
#include <gtest/gtest.h>

#include "engine/input/script.h"
#include "engine/ui/button.h"
#include "ui_fixture.h"

using namespace engine;
using namespace engine::ui;
using engine::ui::testing::UiScene;

namespace {

// A menu under the canvas whose second child is a button at the canvas centre (reached as
// "UIPanel/Menu(Clone)/#1" in scripts), with a label child that takes presses too. Script points
// are canvas units from the top left: the button spans x 390..690, y 900..1020.
struct Menu {
    // The click handler captures this, so a Menu has to stay where it was built: a copy's button
    // handler would still count in the old object.
    explicit Menu(Vec2 screen = {1080, 1920}) : ui(screen) {
        Node& menu = ui.scene.createNode("Menu(Clone)", &ui.canvas);
        ui.panel("Title", {0, 600}, {600, 120}, &menu);
        Node& play = ui.panel("Play", {0, 0}, {300, 120}, &menu);
        ui.panel("Label", {0, 0}, {200, 60}, &play);
        button = &play.addComponent<Button>();
        button->onClick([this] { ++clicks; });
    }

    // The frames must reach past the time of the last step, or the script is cut short. Each call
    // adds another script and removes none. ASSERT_TRUE returns from run alone, so after a parse
    // failure the calling test still goes on to its own checks.
    void run(const std::string& steps, int frames = 20) {
        std::string error;
        auto script = InputScript::parse(nlohmann::ordered_json::parse(steps), error);
        ASSERT_TRUE(script) << error;
        // Parsing keeps click paths as text; they are looked up in the scene through this
        // resolver, which therefore has to be set before the frames run.
        script->setClickResolver([this](const std::string& path) { return clickPoint(ui.scene, path); });
        ui.input.addSource(script);
        ui.frames(frames);
    }

    UiScene ui;
    Button* button = nullptr;
    int clicks = 0;
};

}  // namespace

TEST(ButtonClicks, AScriptedClickAtAPathWithChildIndicesRunsTheHandlerOnce) {
    Menu m;
    m.run(R"({"steps": [{"at": 0.05, "click": "UIPanel/Menu(Clone)/#1"}]})");
    EXPECT_EQ(m.clicks, 1);
    EXPECT_EQ(m.ui.ui.selected(), &m.button->node()) << "the click selects the button's node";
}

TEST(ButtonClicks, PressAndReleaseDecideTheClick) {
    struct Case {
        const char* what;
        const char* steps;
        int clicks;
    };
    // A click needs the press and the release on the same button. [540, 960] is its centre and
    // [540, 300] lies far above its top edge at 900, while [600, 980] is back inside, so wandering
    // off in between does not matter.
    const Case cases[] = {
        {"press and release on the label inside the button",
         R"({"steps": [{"at": 0.05, "press": [540, 960]}, {"at": 0.1, "release": true}]})", 1},
        {"press on the button, move off, release",
         R"({"steps": [{"at": 0.05, "press": [540, 960]}, {"at": 0.1, "move": [540, 300]}, {"at": 0.15, "release": true}]})",
         0},
        {"move off and back before the release",
         R"({"steps": [{"at": 0.05, "press": [540, 960]}, {"at": 0.1, "move": [540, 300]}, {"at": 0.15, "move": [600, 980]}, {"at": 0.2, "release": true}]})",
         1},
        {"press elsewhere, release on the button",
         R"({"steps": [{"at": 0.05, "press": [540, 300]}, {"at": 0.1, "move": [540, 960]}, {"at": 0.15, "release": true}]})",
         0},
        {"a tap on empty canvas", R"({"steps": [{"at": 0.05, "tap": [100, 1800]}]})", 0},
        {"two taps", R"({"steps": [{"at": 0.05, "tap": [540, 960]}, {"at": 0.2, "tap": [540, 960]}]})", 2},
    };
    for (const auto& c : cases) {
        // A fresh scene for each case keeps clicks and selection from carrying over.
        Menu m;
        m.run(c.steps);
        EXPECT_EQ(m.clicks, c.clicks) << c.what;
    }
}

TEST(ButtonClicks, ANonInteractableButtonNeitherClicksNorLetsThePressThrough) {
    Menu m;
    // Added last, Cover becomes child #2 and is drawn over Play. It spans 400 by 200 around the
    // same centre, so it hides the 300 by 120 button completely and a click aimed at #1 lands on
    // Cover.
    Node& cover = m.ui.panel("Cover", {0, 0}, {400, 200}, m.ui.canvas.find("Menu(Clone)"));
    auto& blocked = cover.addComponent<Button>();
    int coverClicks = 0;
    blocked.onClick([&] { ++coverClicks; });
    blocked.setInteractable(false);
    m.run(
        R"({"steps": [{"at": 0.05, "click": "UIPanel/Menu(Clone)/#2"}, {"at": 0.2, "click": "UIPanel/Menu(Clone)/#1"}]})");
    EXPECT_EQ(coverClicks, 0);
    EXPECT_EQ(m.clicks, 0) << "the covered button below does not get the press";
    EXPECT_EQ(m.ui.ui.selected(), nullptr);
    EXPECT_FLOAT_EQ(blocked.visualScale(), 1.0f) << "no press feedback either";
}

TEST(ButtonClicks, HandlersRunInOrderAndCanBeRemoved) {
    Menu m;
    std::vector<int> order;
    // Menu's own counting handler was added before these two and stays throughout, which is why
    // clicks ends at 2 while order records 1, 2 and then only 2.
    const int first = m.button->onClick([&] { order.push_back(1); });
    m.button->onClick([&] { order.push_back(2); });
    m.run(R"({"steps": [{"at": 0.05, "click": "UIPanel/Menu(Clone)/#1"}]})", 10);
    m.button->removeOnClick(first);
    m.run(R"({"steps": [{"at": 0.3, "click": "UIPanel/Menu(Clone)/#1"}]})", 20);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 2}));
    EXPECT_EQ(m.clicks, 2);
}

TEST(ButtonClicks, AHandlerSeesItsButtonSelectedAndMayRebindOrDestroyIt) {
    Menu m;
    std::string seen;
    // This also drops Menu's counting handler, so clicks can rise only through the handler added
    // during the click.
    m.button->removeAllOnClick();
    m.button->onClick([&] {
        // The name is copied into a string because the node is destroyed before the test looks at
        // it.
        seen = m.ui.ui.selected() ? m.ui.ui.selected()->name() : "";
        m.button->removeAllOnClick();
        m.button->onClick([&] { ++m.clicks; });
        // Destroying the node comes last, since the two lines before it still go through m.button.
        // After the run the test no longer touches that pointer.
        m.button->node().destroy();
    });
    m.run(R"({"steps": [{"at": 0.05, "click": "UIPanel/Menu(Clone)/#1"}]})");
    EXPECT_EQ(seen, "Play");
    EXPECT_EQ(m.clicks, 0) << "a handler added during the click waits for the next click";
    EXPECT_EQ(m.ui.canvas.find("Menu(Clone)/Play"), nullptr);
}

TEST(ButtonClicks, ClickPointNeedsAnActiveButtonAtThePath) {
    Menu m;
    EXPECT_TRUE(clickPoint(m.ui.scene, "UIPanel/Menu(Clone)/#1"));
    EXPECT_FALSE(clickPoint(m.ui.scene, "UIPanel/Menu(Clone)/#0")) << "no button on the title";
    EXPECT_FALSE(clickPoint(m.ui.scene, "UIPanel/Menu(Clone)/#7"));
    // Only the parent is switched off; the button's own active flag is untouched, yet it no longer
    // counts as active.
    m.ui.canvas.find("Menu(Clone)")->setActive(false);
    EXPECT_FALSE(clickPoint(m.ui.scene, "UIPanel/Menu(Clone)/#1"));
}

TEST(ButtonClicks, HeldButtonsShrinkAndPopBack) {
    Menu m;
    // press takes screen pixels, so the canvas centre goes through the scaler first.
    m.ui.input.press(m.ui.ui.scaler().toScreen(canvasCentre(m.button->node())));
    m.ui.frames(10);
    EXPECT_FLOAT_EQ(m.button->visualScale(), Button::kPressedScale);
    EXPECT_EQ(m.ui.ui.pressedButton(), m.button);
    // Quads come in hierarchy order: Title, Play, Label. At 1080 by 1920 one canvas unit is one
    // pixel, so the widths compare directly with 300 and 200.
    const auto held = m.ui.ui.buildDrawList();
    ASSERT_EQ(held.size(), 3u);
    EXPECT_NEAR(held[1].corners[1].x - held[1].corners[0].x, 300 * Button::kPressedScale, 1e-3)
        << "the button and its label shrink about the button's centre";
    EXPECT_NEAR(held[2].corners[1].x - held[2].corners[0].x, 200 * Button::kPressedScale, 1e-3);
    m.ui.input.release();
    m.ui.frames(10);
    EXPECT_FLOAT_EQ(m.button->visualScale(), 1.0f);
    EXPECT_EQ(m.clicks, 1);
}

class ScriptedClicksAtAnyScreen : public ::testing::TestWithParam<Vec2> {};

TEST_P(ScriptedClicksAtAnyScreen, LandOnTheButtonsCentre) {
    UiScene ui(GetParam());
    // Far from the centre, a wrong scale or offset would miss. The centre is canvas point (140,
    // 1760), which is pixel (70, 880) at 540 by 960 and (735, 990) at 1920 by 1080, where the
    // button is only 67.5 pixels wide.
    Node& corner = ui.panel("Corner", {-400, 800}, {120, 120});
    int clicks = 0;
    corner.addComponent<Button>().onClick([&] { ++clicks; });
    std::string error;
    auto script = InputScript::parse(
        nlohmann::ordered_json::parse(R"({"steps": [{"at": 0.05, "click": "UIPanel/Corner"}]})"), error);
    ASSERT_TRUE(script) << error;
    script->setClickResolver([&](const std::string& path) { return clickPoint(ui.scene, path); });
    ui.input.addSource(script);
    ui.frames(10);
    EXPECT_EQ(clicks, 1);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScriptedClicksAtAnyScreen,
                         ::testing::Values(Vec2(540, 960), Vec2(1080, 1920), Vec2(1920, 1080)));
