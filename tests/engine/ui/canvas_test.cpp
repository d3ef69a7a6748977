/*
 * Checks the geometry under the UI: how the 1080 by 1920 canvas is fitted to a screen, and how
 * UiRect places a node inside its parent. The scaler tests convert points between canvas and
 * screen and compare one direction with the input script's own mapping. The UiRect tests set
 * anchors, pivot, size or transform and read the result back as corners in canvas units, which
 * start at the bottom left.
 */
#include <gtest/gtest.h>

#include "engine/input/script.h"
#include "ui_fixture.h"

using namespace engine;
using namespace engine::ui;
using engine::ui::testing::UiScene;

namespace {

// The tolerance absorbs float rounding from scaling and rotation; what names the failing check,
// since the reported line is in here.
void expectNear(Vec2 actual, Vec2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

}  // namespace

TEST(CanvasScaler, FitsTheCanvasToTheScreenAndMapsPointsBothWays) {
    struct Case {
        Vec2 screen;
        float scale;
        Vec2 offset;
    };
    // 9:16 screens are covered exactly; a landscape one shows the canvas centred between bars.
    const Case cases[] = {
        {{1080, 1920}, 1.0f, {0, 0}},
        {{540, 960}, 0.5f, {0, 0}},
        {{1920, 1080}, 0.5625f, {656.25f, 0}},
        {{1080, 2400}, 1.0f, {0, 240}},
    };
    // The scale is the smaller of the two screen-to-canvas ratios, and the offset halves what is
    // left over. For 1920 by 1080 that is 1080 / 1920 = 0.5625, a canvas 607.5 pixels wide and
    // (1920 - 607.5) / 2 = 656.25 on each side.
    for (const auto& c : cases) {
        const CanvasScaler s(c.screen);
        const std::string what = std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y);
        EXPECT_FLOAT_EQ(s.scale(), c.scale) << what;
        expectNear(s.offset(), c.offset, what);
        expectNear(s.toScreen({0, 0}), c.offset, what + " bottom left");
        expectNear(s.toScreen(kReferenceResolution), c.offset + kReferenceResolution * c.scale,
                   what + " top right");
        expectNear(s.toCanvas(s.toScreen({123, 1700})), {123, 1700}, what + " round trip");
    }
}

TEST(CanvasScaler, AgreesWithTheInputScriptsMappingOnPortraitScreens) {
    for (Vec2 screen : {Vec2(540, 960), Vec2(1080, 1920)}) {
        // Script points count y from the top and the scaler counts from the bottom, hence the
        // flip: y 400 becomes 1520, and on the 540 by 960 screen both ways give (150, 760).
        const Vec2 topLeftCanvas{300, 400};
        expectNear(CanvasScaler(screen).toScreen(flipCanvasY(topLeftCanvas)),
                   InputScript::toScreen(topLeftCanvas, screen), "script point");
    }
}

TEST(UiRect, CentredOnItsParentByDefaultWithWorldPositionsInCanvasUnits) {
    UiScene ui;
    Node& panel = ui.panel("Panel", {100, -200}, {400, 300});
    Node& child = ui.panel("Child", {10, 20}, {50, 50}, &panel);
    // The canvas centre is (540, 960), so the panel lands at (540 + 100, 960 - 200) and the child
    // adds its own (10, 20) to that.
    expectNear(canvasCentre(panel), {640, 760}, "panel centre");
    expectNear(canvasCentre(child), {650, 780}, "child centre");
    expectNear(Vec2(child.position()), {650, 780}, "node world position");
    // Corners run anticlockwise from the bottom left: 0 bottom left, 1 bottom right, 2 top right,
    // 3 top left.
    const auto corners = canvasCorners(panel);
    expectNear(corners[0], {440, 610}, "bottom left");
    expectNear(corners[2], {840, 910}, "top right");
}

TEST(UiRect, PivotRotationAndScaleMoveTheCorners) {
    UiScene ui;
    Node& panel = ui.panel("Panel", {0, 0}, {200, 100});
    // Changing the pivot leaves the node where it is and moves the rectangle around it, so the
    // bottom left corner now sits on the canvas centre.
    panel.getComponent<UiRect>()->setPivot({0, 0});
    expectNear(canvasCorners(panel)[0], {540, 960}, "pivot at the bottom left");
    panel.setLocalScale({2, 2, 1});
    expectNear(canvasCorners(panel)[2], {940, 1160}, "scaled from the pivot");
    // The scale goes back to 1 before the turn; otherwise the 200 wide bottom edge would reach y
    // 1360 instead of 1160.
    panel.setLocalScale({1, 1, 1});
    panel.setLocalEulerAngles({0, 0, 90});
    expectNear(canvasCorners(panel)[1], {540, 1160}, "bottom right rotated a quarter turn");
}

TEST(UiRect, AnchorsStretchAndPinToTheParentsEdges) {
    UiScene ui;
    Node& full = ui.scene.createNode("Backdrop", &ui.canvas);
    auto& stretched = full.addComponent<UiRect>();
    stretched.setAnchors({0, 0}, {1, 1});
    // With the anchors apart, sizeDelta is added to the stretch between them: 1080 - 100 = 980 and
    // 1920 - 200 = 1720.
    stretched.setSizeDelta({-100, -200});
    expectNear(stretched.size(), {980, 1720}, "stretched size");

    Node& coins = ui.scene.createNode("Money", &ui.canvas);
    auto& pinned = coins.addComponent<UiRect>();
    pinned.setSizeDelta({300, 100});
    pinned.setAnchors({1, 1}, {1, 1});
    // Anchor and pivot are both the top right corner, so the anchored position is the gap between
    // the two corners: 1080 - 48 = 1032 and 1920 - 48 = 1872.
    pinned.setPivot({1, 1});
    pinned.setAnchoredPosition({-48, -48});
    expectNear(canvasCorners(coins)[2], {1032, 1872}, "top right corner inside the safe margin");
    expectNear(pinned.anchoredPosition(), {-48, -48}, "anchored position read back");
}

TEST(UiRect, ResizingKeepsChildrenPinnedToTheirAnchors) {
    UiScene ui;
    Node& list = ui.panel("Content", {0, 0}, {400, 200});
    Node& last = ui.scene.createNode("lastObjBu", &list);
    auto& r = last.addComponent<UiRect>();
    r.setAnchors({0.5f, 0}, {0.5f, 0});
    r.setPivot({0.5f, 0});
    r.setAnchoredPosition({0, 10});
    // The list grows about its centre, so its bottom edge drops from y 860 to 460 and the child
    // has to follow without being touched. The x of 150 is half the list's 400 less half the
    // child's default width of 100.
    list.getComponent<UiRect>()->setSize({400, 1000});
    expectNear(canvasCorners(last)[0] - canvasCorners(list)[0], {150, 10}, "still 10 above the bottom edge");
}
