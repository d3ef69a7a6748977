// The banner advert on every panel: it is drawn over the panel (never under its dimming
// backdrop, whichever of the two opened first) and no button of the panel sits under it or
// against it, including the buttons a panel shows only later.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <sstream>

#include "engine/ui/button.h"
#include "engine/ui/rect.h"
#include "engine/ui/ui_tree.h"
#include "tests/game/ui/flow/banner_flow.h"

using namespace uitest;

namespace {

// The least room between a button and the banner, in canvas units: less reads as touching it.
constexpr float kClearance = 24;

engine::ui::Rect bounds(const engine::Node& node) {
    engine::ui::Rect box{engine::Vec2(std::numeric_limits<float>::max()),
                         engine::Vec2(std::numeric_limits<float>::lowest())};
    for (const engine::Vec2 corner : engine::ui::canvasCorners(node)) {
        box.min = glm::min(box.min, corner);
        box.max = glm::max(box.max, corner);
    }
    return box;
}

bool within(const engine::ui::Rect& a, const engine::ui::Rect& b, float margin) {
    return a.min.x < b.max.x + margin && b.min.x < a.max.x + margin && a.min.y < b.max.y + margin &&
           b.min.y < a.max.y + margin;
}

void eachButton(engine::Node& node, const std::string& path,
                const std::function<void(engine::Node&, const std::string&)>& f) {
    if (node.getComponent<engine::ui::Button>()) f(node, path);
    for (size_t i = 0; i < node.childCount(); ++i)
        eachButton(*node.child(i), path + "/" + node.child(i)->name(), f);
}

bool inside(const engine::Node* node, const engine::Node& root) {
    for (; node; node = node->parent())
        if (node == &root) return true;
    return false;
}

class Banner : public BannerFlow, public ::testing::WithParamInterface<Course> {
protected:
    // The position in drawing order of the banner and of the panel's last drawn node.
    std::pair<int, int> drawingOrder(engine::Node& banner, engine::Node& panel) {
        int at = 0, bannerAt = -1, panelLast = -1;
        engine::ui::walkCanvas(*find("UIPanel"), false, [&](const engine::ui::UiVisit& v) {
            if (&v.node == &banner) bannerAt = at;
            if (inside(&v.node, panel)) panelLast = at;
            ++at;
        });
        return {bannerAt, panelLast};
    }
};

TEST_P(Banner, StaysOverEveryPanelAndClearOfItsButtons) {
    int visited = 0;
    everyPanelWithTheBanner(GetParam(), [&](const std::string& state, const std::string& panelPath) {
        ++visited;
        engine::Node* banner = find(kBanner);
        ASSERT_NE(banner, nullptr) << state << ": the banner stays up";
        engine::Node* panel = find(panelPath);
        ASSERT_NE(panel, nullptr) << state;

        const auto [bannerAt, panelLast] = drawingOrder(*banner, *panel);
        EXPECT_GT(bannerAt, panelLast) << state << ": the banner is drawn over the panel";

        const engine::ui::Rect body = bounds(*banner->find("BtnHideDownLoad"));
        eachButton(*panel, panelPath, [&](engine::Node& button, const std::string& path) {
            const engine::ui::Rect r = bounds(button);
            EXPECT_FALSE(within(r, body, kClearance))
                << state << ": " << path << " (" << r.min.y << " to " << r.max.y
                << ") is under or against the banner (top " << body.max.y << ")";
        });
    });
    EXPECT_EQ(visited, GetParam() == Course::Sky ? 15 : 14) << "every panel of the flow was visited";
}

INSTANTIATE_TEST_SUITE_P(Courses, Banner, ::testing::Values(Course::Sky, Course::Water),
                         [](const ::testing::TestParamInfo<Course>& p) {
                             return p.param == Course::Sky ? "Sky" : "Water";
                         });

}  // namespace
