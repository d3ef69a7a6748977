#include <gtest/gtest.h>

#include "engine/base/log.h"
#include "engine/input/input.h"
#include "engine/input/script.h"
#include "engine/scene/scene.h"

using namespace engine;

namespace {

struct Frame {
    bool held, down, up;
    Vec2 position;
    float axisX, axisY;
    int touches;
    TouchPhase phase;
};

class ScriptedInput : public ::testing::Test {
protected:
    Scene scene;
    Input& input = scene.addService<Input>();

    void use(const char* json) {
        std::string error;
        auto script = InputScript::parse(nlohmann::ordered_json::parse(json), error);
        // A failed assertion leaves only this helper, not the test that called it.
        ASSERT_TRUE(script) << error;
        // Knows a single button; an empty result for other paths stands for a button that is not
        // there.
        script->setClickResolver([](const std::string& path) -> std::optional<Vec2> {
            if (path == "UIPanel/Main(Clone)/#0") return Vec2(540, 960);
            return std::nullopt;
        });
        input.addSource(script);
    }
    // The phase is read only while there is a touch; without one it is filled with Began, so check
    // the touch count first.
    Frame step() {
        scene.frame(0.1f);
        return {input.pointerHeld(),   input.pointerDown(),
                input.pointerUp(),     input.pointerPosition(),
                input.axis("Mouse X"), input.axis("Mouse Y"),
                input.touchCount(),    input.touchCount() ? input.touch(0).phase : TouchPhase::Began};
    }
};

}  // namespace

TEST_F(ScriptedInput, DragProducesPhasesPositionsAndAxes) {
    // Frames run at 0.1 s; the drag starts with the first frame's clock of 0.1 s.
    use(R"({"steps": [{"at": 0.1, "drag": {"from": [100, 1920], "to": [300, 1720], "seconds": 0.2}}]})");
    Frame f = step();
    EXPECT_TRUE(f.down && f.held);
    EXPECT_EQ(f.phase, TouchPhase::Began);
    EXPECT_EQ(f.position, Vec2(100, 0)) << "canvas top-left origin becomes screen bottom-left";
    EXPECT_FLOAT_EQ(f.axisX, 0);

    // At 0.2 s half of the drag has passed: canvas (200, 1820), which is 100 above the bottom of a
    // canvas 1920 high.
    f = step();
    EXPECT_EQ(f.phase, TouchPhase::Moved);
    EXPECT_EQ(f.position, Vec2(200, 100));
    EXPECT_FLOAT_EQ(f.axisX, 10.0f) << "100 px × 0.1";
    EXPECT_FLOAT_EQ(f.axisY, 10.0f) << "moving up the screen is positive";

    f = step();
    EXPECT_TRUE(f.up);
    EXPECT_FALSE(f.held);
    EXPECT_EQ(f.phase, TouchPhase::Ended);
    EXPECT_EQ(f.position, Vec2(300, 200));

    f = step();
    EXPECT_EQ(f.touches, 0);
    EXPECT_FLOAT_EQ(f.axisX, 0);
}

TEST_F(ScriptedInput, TapIsSeenPressedForOneFrameThenReleased) {
    use(R"({"steps": [{"at": 0.1, "tap": [540, 960]}, {"at": 0.1, "key": "space"}]})");
    Frame f = step();
    EXPECT_TRUE(f.down);
    EXPECT_FALSE(f.up);
    EXPECT_TRUE(input.keyDown("space"));
    f = step();
    EXPECT_TRUE(f.up);
    EXPECT_FALSE(f.down);
    EXPECT_FALSE(input.key("space"));
}

TEST_F(ScriptedInput, ClickPressesAtTheButtonCentreAndMissingPathsAreLogged) {
    use(R"({"steps": [{"at": 0.1, "click": "UIPanel/Main(Clone)/#0"}, {"at": 0.3, "click": "UIPanel/Nope"}]})");
    Frame f = step();
    EXPECT_TRUE(f.down);
    EXPECT_EQ(f.position, Vec2(540, 960));
    // Takes the frame at 0.2 s, so that the log capture covers just the frame of the missing path
    // at 0.3 s.
    step();
    LogCapture logs;
    f = step();
    EXPECT_FALSE(f.down);
    EXPECT_TRUE(logs.contains("UIPanel/Nope"));
}

TEST_F(ScriptedInput, TypedTextAndBackspacesReachTheFrameInTheirOrder) {
    // Equal times put all three edits into one frame, where only their order tells them apart.
    use(R"({"steps": [{"at": 0.1, "type": "3"}, {"at": 0.1, "key": "backspace"}, {"at": 0.1, "type": "七"}]})");
    step();
    const auto& edits = input.textEvents();
    ASSERT_EQ(edits.size(), 3u);
    EXPECT_EQ(edits[0].kind, InputEvent::Text);
    EXPECT_EQ(edits[0].key, "3");
    EXPECT_EQ(edits[1].kind, InputEvent::KeyDown);
    EXPECT_EQ(edits[2].key, "七");
    step();
    EXPECT_TRUE(input.textEvents().empty()) << "each edit is seen by one frame";
}

TEST(InputScriptParse, MalformedStepsAreRejectedNamingTheStep) {
    // The first step is valid in each case and the second is broken, so the error has to name step
    // 1, counting from 0.
    const char* cases[] = {
        R"({"steps": [{"at": 0, "tap": [1, 2]}, {"tap": [1, 2]}]})",
        R"({"steps": [{"at": 0, "tap": [1, 2]}, {"at": 1, "tap": [1]}]})",
        R"({"steps": [{"at": 0, "tap": [1, 2]}, {"at": 1, "tap": [1, 2], "press": [1, 2]}]})",
        R"({"steps": [{"at": 0, "tap": [1, 2]}, {"at": 1, "drag": {"from": [0, 0]}}]})",
        R"({"steps": [{"at": 0, "tap": [1, 2]}, {"at": 1, "fly": true}]})",
        R"({"steps": [{"at": 0, "tap": [1, 2]}, {"at": 1, "type": 37}]})",
    };
    for (const char* json : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::parse(nlohmann::ordered_json::parse(json), error)) << json;
        EXPECT_NE(error.find("step 1"), std::string::npos) << error;
    }
    std::string error;
    // Without a "steps" list there is no step to name, so only the refusal is checked.
    EXPECT_FALSE(InputScript::parse(nlohmann::ordered_json::parse(R"({"taps": []})"), error));
}
