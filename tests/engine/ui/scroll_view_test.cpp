/*
 * Checks dragging, clamping and clipping in a scroll view. ScrollList builds a viewport over a
 * content column with a clickable row at its top, and its drag method plays a press, a move and a
 * release over three frames. The tests compare the content's position, the row's click count and
 * the clip data of the draw list.
 */
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "ui_fixture.h"

using namespace engine;
using namespace engine::ui;
using engine::ui::testing::UiScene;

namespace {

// A 400 × 400 viewport at the canvas centre (x 340..740, y 760..1160) over a content column
// pinned to its top edge, with a button in the content's first row. Screen pixels are canvas
// units on this 1080 × 1920 screen.
struct ScrollList {
    explicit ScrollList(float contentHeight) {
        Node& scroll = ui.panel("ContentScoView", {0, 0}, {400, 400});
        Node& viewport = ui.panel("Viewport", {0, 0}, {400, 400}, &scroll);
        content = &ui.scene.createNode("Content", &viewport);
        auto& rect = content->addComponent<UiRect>();
        // Anchor and pivot both sit on the top edge, so the content's local y is the height of its
        // top edge above the viewport's centre: 200 at rest.
        rect.setAnchors({0.5f, 1}, {0.5f, 1});
        rect.setPivot({0.5f, 1});
        rect.setSizeDelta({400, contentHeight});
        rect.setAnchoredPosition({0, 0});
        // The row fills the top 100 units of the content, which is y 1060..1160 before any
        // scrolling.
        Node& row = ui.panel("Row", {0, -50}, {400, 100}, content);
        row.addComponent<Button>().onClick([this] { ++clicks; });
        view = &scroll.addComponent<ScrollView>();
        view->viewport = NodeRef(viewport);
        view->content = NodeRef(*content);
    }

    // The whole distance is covered by a single move, and the content follows all of it, with
    // nothing held back for the drag threshold.
    void drag(Vec2 from, Vec2 to) {
        ui.input.press(from);
        ui.frames(1);
        ui.input.move(to);
        ui.frames(1);
        ui.input.release();
        ui.frames(1);
    }
    float contentTop() const { return content->localPosition().y; }

    UiScene ui;
    Node* content = nullptr;
    ScrollView* view = nullptr;
    int clicks = 0;
};

}  // namespace

TEST(ScrollView, DragsTheContentAndClampsItToTheViewport) {
    struct Case {
        const char* what;
        float contentHeight;
        Vec2 move;
        float top;  // the content's top edge, from the viewport's centre
    };
    // The top edge may move between 200 and the content height less 200. For 1000 that is 800,
    // where the bottom edge meets the viewport's at -200. Content shorter than the viewport has no
    // room to move and stays at 200.
    const Case cases[] = {
        {"up by 300", 1000, {0, 300}, 500},
        {"up past the end: the bottom edge stops at the viewport's", 1000, {0, 2000}, 800},
        {"down past the start: the top edge stops at the viewport's", 1000, {0, -300}, 200},
        {"sideways does nothing in a vertical list", 1000, {300, 0}, 200},
        {"short content rests at the top", 200, {0, 150}, 200},
    };
    for (const auto& c : cases) {
        ScrollList list(c.contentHeight);
        // The start point is inside the viewport but below the row, so no button takes part.
        list.drag({540, 900}, Vec2(540, 900) + c.move);
        EXPECT_FLOAT_EQ(list.contentTop(), c.top) << c.what;
        EXPECT_FLOAT_EQ(list.content->localPosition().x, 0) << c.what;
    }
}

TEST(ScrollView, ADragThatStartsOnAButtonScrollsInsteadOfClicking) {
    ScrollList list(1000);
    // The press lands on the row, but moving 200 units turns it into a drag and the click is given
    // up. The row ends at y 1260..1360, out of view.
    list.drag({540, 1110}, {540, 1310});
    EXPECT_EQ(list.clicks, 0);
    EXPECT_FLOAT_EQ(list.contentTop(), 400);
    list.drag({540, 1110}, {545, 1112});
    EXPECT_EQ(list.clicks, 0) << "the row has scrolled out of the viewport: the press missed it";
    // Scrolls back down by 200, which returns the row to y 1060..1160 for the last press.
    list.drag({540, 1000}, {540, 800});
    list.drag({540, 1110}, {548, 1115});
    EXPECT_EQ(list.clicks, 1) << "a jitter below the drag threshold is still a click";
}

TEST(ScrollView, TheViewportClipsDrawingAndHits) {
    ScrollList list(1000);
    list.view->scrollBy({0, 100});
    const auto quads = list.ui.ui.buildDrawList();
    // The scroll view, the viewport and the row are drawn; the content node has no graphic of its
    // own.
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_FALSE(quads[0].clipped) << "the scroll view's own background";
    ASSERT_TRUE(quads[2].clipped) << "the row inside the content";
    // The clip rectangle is given as left, bottom, right and top edges, not as a position and
    // size.
    EXPECT_EQ(quads[2].clipRect, Vec4(340, 760, 740, 1160));
    // The row now spans y 1160..1260: above the viewport, so not under the pointer there.
    const auto hits = list.ui.ui.hitTest({540, 1200});
    EXPECT_TRUE(hits.empty());
}
