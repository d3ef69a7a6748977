// Course markers on a real Bullet world, with adverts and reports on (the closed-ad build has its
// own test): the custom events they report, seen in the analytics client's log lines.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/log.h"
#include "game/props/CourseMarkers.h"
#include "sdk/core/KxUtils.h"
#include "tests/game/props/prop_scene.h"

using namespace game;
using engine::Vec3;
using game::test::caseName;
using game::test::PropScene;

namespace {

// Counts by substring search over the whole captured text. An empty name leaves just the prefix
// and so counts every report, while a name also matches a longer one that begins with it, as
// "到达位置1" would match "到达位置10".
int reports(const engine::LogCapture& logs, const std::string& eventName) {
    const std::string line = "上报自定义事件:" + eventName;
    int count = 0;
    for (size_t at = logs.text().find(line); at != std::string::npos; at = logs.text().find(line, at + 1))
        ++count;
    return count;
}

// The boxes are 1 m thick along z, so 40 m away the ball is well outside the markers, which stand
// at the origin.
constexpr Vec3 kAwayFromTheMarkers{0, 0, 40};

// The trigger box is added before the script, and the empty setup callback leaves the script's
// fields at their own defaults. The node belongs to the scene, so the returned reference must not
// outlive the PropScene.
template <class T>
engine::Node& marker(PropScene& s, const std::string& name) {
    engine::Node& node = s.scene.createNode(name);
    PropScene::addTriggerBox(node, {4, 4, 1});
    s.place<T>(node, [](T&) {});
    return node;
}

// Three passes through the marker.
void passThrough(PropScene& s, const engine::Node& node) {
    // Both runs are needed: the first lets the physics see the ball inside, the second lets it see
    // the ball gone. Without the second, the next pass would continue the same contact instead of
    // making a new entry.
    for (int pass = 0; pass < 3; ++pass) {
        s.putBall(node.position());
        s.run(0.05);
        s.putBall(kAwayFromTheMarkers);
        s.run(0.05);
    }
}

// The flag is static, so each test turns it on for itself and off again. TearDown also runs after
// a fatal assertion, so a failed test does not leave it set.
class Markers : public ::testing::Test {
protected:
    void SetUp() override { KxUtils::directShowLog = true; }
    void TearDown() override { KxUtils::directShowLog = false; }
};

}  // namespace

TEST_F(Markers, ProgressMarkerReportsItsPositionOnceAndOthersOnlyDisarm) {
    struct Case {
        const char* node;
        const char* event;  // "" for a name without an event
    };
    for (const Case c : {Case{"Cube1", "到达位置1"}, Case{"Cube4", "到达位置4"}, Case{"Cube6", "到达位置6"},
                         Case{"Cube7", ""}, Case{"Gate", ""}}) {
        // Each case gets its own scene and its own log capture, so the counts start from zero and
        // markers of earlier cases cannot add to them.
        PropScene s(caseName() + c.node);
        engine::LogCapture logs;
        // The ball is parked before the marker exists, so that creating the marker on top of it
        // cannot use up the first entry.
        s.putBall(kAwayFromTheMarkers);
        engine::Node& node = marker<TestEvent>(s, c.node);
        passThrough(s, node);
        EXPECT_FALSE(node.getComponent<TestEvent>()->Isbool) << c.node << " disarms on the first entry";
        // An empty name would match any report, so the named count is taken only for a marker that
        // has an event.
        if (*c.event) {
            EXPECT_EQ(reports(logs, c.event), 1) << c.node;
        }
        // The total is compared as well as the named count: 1 and 1 together mean that the single
        // report was the right one. Cube7 and Gate must give 0 although they disarm too.
        EXPECT_EQ(reports(logs, ""), *c.event ? 1 : 0) << c.node;
    }
}

TEST_F(Markers, DeathZoneMarkerReportsOnEveryEntry) {
    struct Case {
        const char* node;
        const char* event;
    };
    for (const Case c : {Case{"text1", "在转盘内掉落死亡"}, Case{"text2", "转盘顶部，移动板块前死亡"},
                         Case{"text3", "移动模块中死亡"}, Case{"text4", "关卡后段死亡"},
                         Case{"text5", "关卡前段死亡"}, Case{"text6", ""}}) {
        PropScene s(caseName() + c.node);
        engine::LogCapture logs;
        s.putBall(kAwayFromTheMarkers);
        passThrough(s, marker<TextDie>(s, c.node));
        // Three passes give three reports, where the progress marker gives one. A total of 3 and a
        // named count of 3 rule out any report under another name.
        EXPECT_EQ(reports(logs, ""), *c.event ? 3 : 0) << c.node;
        if (*c.event) {
            EXPECT_EQ(reports(logs, c.event), 3) << c.node;
        }
    }
}
