/*
 * Checks which nodes lie under a point and in what order. The fixture sets up three overlapping
 * panels, and its at helper turns a canvas point into a screen point, runs the hit test and
 * returns the node names, topmost first. Each test changes one thing about the scene, such as
 * activity, rotation, raycast flags or layers, and asks again. The hit order is the draw order
 * reversed, and the layer test checks both sides of that.
 */
#include <gtest/gtest.h>

#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

using namespace engine;
using namespace engine::ui;
using engine::ui::testing::UiScene;

namespace {

std::vector<std::string> names(const std::vector<Node*>& nodes) {
    std::vector<std::string> out;
    for (Node* n : nodes) out.push_back(n->name());
    return out;
}

class HitTest : public ::testing::Test {
protected:
    // Back and Front overlap around the canvas centre; Badge sits inside Back, so it is drawn
    // after Back but before Front, a later sibling of Back.
    HitTest() : ui({540, 960}) {
        // In canvas units Back covers x 240..840 and y 660..1260, Badge x 540..740 and y
        // 860..1060, Front x 540..940 and y 760..1160. The point (640, 960) is inside all three.
        ui.panel("Back", {0, 0}, {600, 600});
        ui.panel("Badge", {100, 0}, {200, 200}, ui.canvas.find("Back"));
        ui.panel("Front", {200, 0}, {400, 400});
    }
    std::vector<std::string> at(Vec2 canvas) { return names(ui.ui.hitTest(ui.ui.scaler().toScreen(canvas))); }

    UiScene ui;
};

}  // namespace

TEST_F(HitTest, ReturnsEveryTargetUnderThePointTopmostFirst) {
    EXPECT_EQ(at({640, 960}), (std::vector<std::string>{"Front", "Badge", "Back"}));
    EXPECT_EQ(at({300, 960}), (std::vector<std::string>{"Back"}));
    EXPECT_EQ(at({900, 960}), (std::vector<std::string>{"Front"}));
    EXPECT_TRUE(at({50, 50}).empty());
}

TEST_F(HitTest, SkipsInactiveNodesTheirChildrenAndNonTargets) {
    ui.canvas.find("Front")->setActive(false);
    EXPECT_EQ(at({640, 960}), (std::vector<std::string>{"Badge", "Back"}));
    ui.canvas.find("Back")->setActive(false);
    EXPECT_TRUE(at({640, 960}).empty()) << "an inactive parent hides its children";
    ui.canvas.find("Back")->setActive(true);
    // Front is still inactive from above, so only Back and Badge could answer here, and each is
    // silenced in a different way.
    ui.canvas.find("Back/Badge")->getComponent<Image>()->setRaycastTarget(false);
    ui.canvas.find("Back")->getComponent<Image>()->setEnabled(false);
    EXPECT_TRUE(at({640, 960}).empty()) << "a disabled image and a non-target image are not hit";
}

TEST_F(HitTest, FollowsTheNodesTransform) {
    Node* front = ui.canvas.find("Front");
    // The turned square reaches 200 * sqrt(2), about 283 units, from its centre (740, 960) along
    // each axis. A point is inside while its x and y distances add up to less: (920, 1140) gives
    // 180 + 180 = 360, though the unturned square held it.
    front->setLocalEulerAngles({0, 0, 45});
    // The square's corner region is empty once it is turned by 45 degrees.
    EXPECT_EQ(at({920, 1140}), (std::vector<std::string>{})) << "outside the turned square";
    // This point is 240 above the centre, beyond the unturned top edge at 1160 but inside the
    // turned corner, and still within Back.
    EXPECT_EQ(at({740, 1200}), (std::vector<std::string>{"Front", "Back"})) << "inside its top corner";
}

TEST_F(HitTest, TextIsATargetUnlessSwitchedOff) {
    Node& label = ui.scene.createNode("Label", &ui.canvas);
    label.setLocalPosition({-400, 700, 0});
    label.addComponent<UiRect>().setSizeDelta({200, 80});
    // No string is set, so the hit comes from the node's rectangle and not from any glyphs.
    auto& text = label.addComponent<Text>();
    EXPECT_EQ(at({140, 1660}), (std::vector<std::string>{"Label"}));
    text.setRaycastTarget(false);
    EXPECT_TRUE(at({140, 1660}).empty());
}

// An advert view opened before a dialog must stay over it: the layer, not the sibling order,
// decides what is drawn last and hit first.
TEST_F(HitTest, ALayeredNodeIsDrawnAndHitOverItsLaterSiblings) {
    Node* back = ui.canvas.find("Back");
    back->getComponent<Image>()->setColour({1, 0, 0, 1});
    // The layer carries Back's children along: Badge rises above Front together with its parent.
    auto& layer = back->addComponent<UiLayer>();
    struct Case {
        int order;
        bool enabled;
        std::vector<std::string> hits;
    };
    const Case cases[] = {
        {1, true, {"Badge", "Back", "Front"}},
        {0, true, {"Front", "Badge", "Back"}},
        {1, false, {"Front", "Badge", "Back"}},
    };
    // The cases share one layer, so each sets both properties.
    for (const auto& c : cases) {
        layer.setOrder(c.order);
        layer.setEnabled(c.enabled);
        EXPECT_EQ(at({640, 960}), c.hits) << "order " << c.order << " enabled " << c.enabled;
    }
    // The last case left the layer disabled, so it is switched on again. The draw order is then
    // Front, Back, Badge, and the red tint tells Back's quad apart.
    layer.setOrder(1);
    layer.setEnabled(true);
    const auto quads = ui.ui.buildDrawList();
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_FLOAT_EQ(quads[1].colour.r, 1) << "Back is drawn after Front, its later sibling";
    EXPECT_FLOAT_EQ(quads[1].colour.g, 0);
}
