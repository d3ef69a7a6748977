// Animators: bool parameters select canned node animations; events call back at their times.
#include <gtest/gtest.h>

#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/base/log.h"
#include "engine/render/scene/render_system.h"
#include "engine/scene/scene.h"

namespace engine {
namespace {

// Idle has no "while" condition and is the state the tests expect whenever IsAttack is off. Attack
// moves and turns the arm linearly over one second, so poses at any clip time are easy to work
// out.
constexpr const char* kController = R"({
  "transition": 0,
  "states": [
    { "name": "Idle", "loop": true, "duration": 0.5,
      "tracks": [ { "node": "Arm", "property": "rotation", "keys": [[0, [0, 0, 0]], [0.5, [0, 0, 0]]] } ],
      "events": [ { "time": 0.25, "name": "Breathe" } ] },
    { "name": "Attack", "while": "IsAttack", "duration": 1,
      "tracks": [ { "node": "Arm", "property": "position", "keys": [[0, [0, 0, 0]], [1, [0, 2, 0]]] },
                  { "node": "Arm", "property": "rotation", "keys": [[0, [0, 0, 0]], [1, [0, 0, 90]]] } ],
      "events": [ { "time": 0.4, "name": "Attack" } ] }
  ] })";

// Builds a "Mecha" node with an "Arm" child for the tracks to drive, and counts the events of both
// states.
class Animators : public testing::Test {
protected:
    void SetUp() override {
        scene.addService<AnimationSystem>();
        Node& mecha = scene.createNode("Mecha");
        arm = &scene.createNode("Arm", &mecha);
        animator = &mecha.addComponent<Animator>();
        ASSERT_TRUE(animator->addStates(nlohmann::ordered_json::parse(kController), "test"));
        // Registered first: a later test removes this callback by the id 1, so the order of these
        // two calls matters. It stores the game time to let tests check when the event fired.
        animator->on("Attack", [this] { strikes.push_back(scene.time().time); });
        animator->on("Breathe", [this] { ++breaths; });
    }
    void run(int frames) {
        // Steps of 0.1 s, so ten frames make one second of game time.
        for (int i = 0; i < frames; ++i) scene.frame(0.1f);
    }

    Scene scene;
    Node* arm = nullptr;
    Animator* animator = nullptr;
    std::vector<double> strikes;
    int breaths = 0;
};

TEST_F(Animators, AttackFiresItsEventOnceAtItsTime) {
    animator->setBool("IsAttack", true);
    // The state starts with the frame that sees the parameter: its clip time is 0.3 after three.
    run(3);
    EXPECT_TRUE(strikes.empty());
    run(1);
    ASSERT_EQ(strikes.size(), 1u);
    EXPECT_NEAR(strikes[0], 0.4, 1e-4);
    EXPECT_EQ(animator->currentState(), "Attack");
    // By now 24 frames, or 2.4 s, have passed, well beyond the one-second clip.
    run(20);
    EXPECT_EQ(strikes.size(), 1u) << "a clip played once fires its events once";
    EXPECT_NEAR(arm->localPosition().y, 2.0f, 1e-5) << "a finished clip holds its last pose";
}

TEST_F(Animators, ParameterSelectsTheStateAndReentryStartsOver) {
    run(10);  // 1 s of Idle: a 0.5 s loop with its event at 0.25
    EXPECT_EQ(animator->currentState(), "Idle");
    // The events fall at 0.25 and 0.75 s, once in each pass of the loop.
    EXPECT_EQ(breaths, 2);
    EXPECT_TRUE(strikes.empty());

    animator->setBool("IsAttack", true);
    run(5);  // half of the attack
    // At clip time 0.5 the arm is halfway to height 2 and to 90 degrees, and the event at 0.4 has
    // already fired.
    EXPECT_NEAR(arm->localPosition().y, 1.0f, 1e-4);
    EXPECT_NEAR(arm->localEulerAngles().z, 45.0f, 1e-3);
    EXPECT_EQ(strikes.size(), 1u);

    animator->setBool("IsAttack", false);
    // One frame in Idle is needed for the animator to leave Attack; without it the parameter would
    // go off and on unseen.
    run(1);
    EXPECT_EQ(animator->currentState(), "Idle");
    animator->setBool("IsAttack", true);
    // Six frames reach 0.6 s of a restarted clip and pass the event again. Had the clip resumed at
    // 0.5 s, there would be no second strike.
    run(6);
    EXPECT_EQ(strikes.size(), 2u);
}

TEST_F(Animators, RemovedCallbacksAndDisabledAnimatorsStaySilent) {
    animator->setBool("IsAttack", true);
    animator->removeCallback(1);
    run(10);
    EXPECT_TRUE(strikes.empty());

    // Only the number of calls matters from here on, so a constant is stored instead of the time.
    animator->on("Attack", [this] { strikes.push_back(0); });
    animator->setBool("IsAttack", false);
    run(1);
    // The parameter is set while the animator is disabled. Ten frames must not play the attack,
    // and the single strike may come only after enabling it again.
    animator->setEnabled(false);
    animator->setBool("IsAttack", true);
    run(10);
    EXPECT_TRUE(strikes.empty());
    animator->setEnabled(true);
    run(10);
    EXPECT_EQ(strikes.size(), 1u);
}

TEST(AnimatorController, MalformedControllersAreRejectedWhole) {
    // Each text breaks one rule: the root is not an object, the name is missing, the duration is
    // negative, the property is unknown, a key holds a number instead of a vector, the event time
    // is text, and the name is a number.
    const char* cases[] = {
        R"([])",
        R"({"states": [ { "duration": 1 } ]})",
        R"({"states": [ { "name": "A", "duration": -1 } ]})",
        R"({"states": [ { "name": "A", "tracks": [ { "node": "", "property": "colour", "keys": [[0, [0, 0, 0]]] } ] } ]})",
        R"({"states": [ { "name": "A", "tracks": [ { "node": "", "property": "scale", "keys": [[0, 1]] } ] } ]})",
        R"({"states": [ { "name": "A", "events": [ { "time": "soon", "name": "X" } ] } ]})",
        R"({"states": [ { "name": 5 } ]})",
    };
    Scene scene;
    Animator& animator = scene.createNode("N").addComponent<Animator>();
    for (const char* text : cases) {
        // A fresh capture for each case, so a message from an earlier text cannot satisfy the
        // check.
        LogCapture log;
        EXPECT_FALSE(animator.addStates(nlohmann::ordered_json::parse(text), "Anim/Broken")) << text;
        EXPECT_TRUE(log.contains("Anim/Broken")) << text;
    }
    // After every rejection no state may be left behind, so advancing selects nothing and the name
    // stays empty.
    animator.advance(0.1f);
    EXPECT_EQ(animator.currentState(), "");
}

}  // namespace
}  // namespace engine
