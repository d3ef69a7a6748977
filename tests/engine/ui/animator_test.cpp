/*
 * Plays small animations on a panel and its banner, and checks the resulting poses against values
 * worked out by hand from the keys. Most tests build a Settle scene, start one or more tracks and
 * move the clock on in fixed frames of 0.05 s. The clock only runs forward, so the times within a
 * test have to rise. The last tests cover refused JSON and animations loaded through a template.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/base/log.h"
#include "engine/scene/registry.h"
#include "engine/ui/register.h"
#include "engine/ui/ui_animator.h"
#include "ui_fixture.h"

using namespace engine;
using namespace engine::ui;
using engine::ui::testing::TempDir;
using engine::ui::testing::UiScene;

namespace {

// "victory1": the banner grows from 0.5 to 1.5 in 0.5 s and settles at 1 by 1 s while the
// panel fades in over the first 0.2 s and the banner turns a quarter turn.
const char* kSettle = R"({
  "victory1": {"channels": [
    {"node": "Banner", "property": "scale", "keys": [[0, 0.5], [0.5, 1.5], [1.0, 1.0]]},
    {"property": "alpha", "keys": [[0, 0], [0.2, 1]]},
    {"node": "Banner", "property": "rotation", "keys": [[0, 0], [1.0, 90]]}]},
  "victory2": {"duration": 2, "channels": [
    {"node": "Banner", "property": "position", "keys": [[0, [0, 100]], [1, [0, 300]]]}]},
  "shake": {"channels": [{"node": "Banner", "property": "scale", "keys": [[0, 2], [0.5, 2]]}]}
})";

struct Settle {
    Settle() {
        Node& settle = ui.panel("Settle", {0, 0}, {800, 400});
        group = &settle.addComponent<CanvasGroup>();
        banner = &ui.panel("Banner", {0, 0}, {600, 200}, &settle);
        // The animator sits on the panel. Channels that name a node move the banner below it,
        // while the alpha channel names none and acts on the panel's own CanvasGroup.
        animator = &settle.addComponent<UiAnimator>();
        EXPECT_TRUE(animator->addAnimations(nlohmann::ordered_json::parse(kSettle), "settle"));
    }
    // Frames of 0.05 s until the clock reaches a time.
    void runTo(float seconds) {
        while (ui.scene.time().unscaledTime < seconds - 1e-4) ui.scene.frame(0.05f);
    }
    // The scale keys are single numbers, so x is enough to stand for the whole scale.
    float scale() const { return banner->localScale().x; }

    UiScene ui;
    CanvasGroup* group = nullptr;
    Node* banner = nullptr;
    UiAnimator* animator = nullptr;
};

}  // namespace

TEST(UiAnimator, SamplesKeysAtTimesWhenPlayedOnce) {
    Settle s;
    int completed = 0;
    ASSERT_TRUE(s.animator->play("victory1", 0, false, [&] { ++completed; }));
    EXPECT_FLOAT_EQ(s.scale(), 0.5f) << "the first pose shows at once";
    EXPECT_FLOAT_EQ(s.group->alpha(), 0.0f);
    struct Sample {
        float time, scale, alpha, rotation;
    };
    // Values lie on straight lines between keys. At 0.1 s the scale is 0.5 + 0.1 / 0.5 * 1.0 =
    // 0.7, alpha is 0.1 / 0.2 = 0.5 and the rotation is 9 of 90 degrees. At 0.75 s the scale is
    // halfway from 1.5 back to 1.0. The last sample lies past the end, where the final keys hold.
    const Sample samples[] = {{0.1f, 0.7f, 0.5f, 9},
                              {0.25f, 1.0f, 1, 22.5f},
                              {0.5f, 1.5f, 1, 45},
                              {0.75f, 1.25f, 1, 67.5f},
                              {1.5f, 1.0f, 1, 90}};
    for (const auto& at : samples) {
        s.runTo(at.time);
        EXPECT_NEAR(s.scale(), at.scale, 1e-4) << "at " << at.time;
        EXPECT_NEAR(s.group->alpha(), at.alpha, 1e-4) << "at " << at.time;
        EXPECT_NEAR(s.banner->localEulerAngles().z, at.rotation, 1e-2) << "at " << at.time;
    }
    EXPECT_FALSE(s.animator->isPlaying(0));
    // The clock ran half a second beyond the end, so a count of 1 also shows that completion is
    // not reported again on later frames.
    EXPECT_EQ(completed, 1);
}

// The animation has no duration of its own, so a cycle lasts until its last key at 1 s. At 2.5 s
// two cycles are complete and the third is 0.5 s in, where the scale peaks at 1.5.
TEST(UiAnimator, LoopsRestartEachCycleAndReportEveryCycle) {
    Settle s;
    int cycles = 0;
    s.animator->play("victory1", 1, true, [&] { ++cycles; });
    s.runTo(1.25f);
    EXPECT_NEAR(s.scale(), 1.0f, 1e-4) << "0.25 s into the second cycle";
    EXPECT_NEAR(s.animator->trackTime(1), 0.25f, 1e-4);
    s.runTo(2.5f);
    EXPECT_NEAR(s.scale(), 1.5f, 1e-4);
    EXPECT_TRUE(s.animator->isPlaying(1));
    EXPECT_EQ(s.animator->current(1), "victory1");
    EXPECT_EQ(cycles, 2);
}

TEST(UiAnimator, HigherTracksWinAndTracksPlayTogether) {
    Settle s;
    s.animator->play("victory2", 0, false);
    s.animator->play("victory1", 1, true);
    // Its scale stays at 2 throughout, a value victory1 never reaches, so the scale tells which
    // track was applied last.
    s.animator->play("shake", 2, false);
    s.runTo(0.5f);
    EXPECT_FLOAT_EQ(s.scale(), 2.0f) << "track 2 sets the scale last";
    // The position runs from y 100 to 300 in one second, which gives 200 at half a second. No
    // other track has a position channel to override it.
    EXPECT_NEAR(s.banner->localPosition().y, 200, 1e-3) << "track 0 still moves the banner";
    s.runTo(0.75f);
    EXPECT_NEAR(s.scale(), 1.25f, 1e-4) << "once track 2 ends, track 1 shows through";
    // The position keys end at 1 s, but the duration of 2 keeps the track playing until then.
    s.runTo(1.5f);
    EXPECT_TRUE(s.animator->isPlaying(0)) << "victory2 lasts its authored 2 s";
    s.runTo(2.05f);
    EXPECT_FALSE(s.animator->isPlaying(0));
}

TEST(UiAnimator, CompletionMayChainTheNextAnimation) {
    Settle s;
    // The callback starts a new animation on the very track that is just finishing. Ending shake
    // must not clear what the callback put there.
    s.animator->play("shake", 0, false, [&] { s.animator->play("victory2", 0, true); });
    s.runTo(0.6f);
    EXPECT_EQ(s.animator->current(0), "victory2");
    EXPECT_TRUE(s.animator->isPlaying(0));
}

TEST(UiAnimator, GameTimeStopsItUnlessItRunsOnTheRunClock) {
    Settle s;
    // Scene time stands still, yet runTo still finishes because it waits for the unscaled clock.
    s.ui.scene.setTimeScale(0);
    s.animator->play("victory1");
    s.runTo(0.25f);
    EXPECT_FLOAT_EQ(s.scale(), 0.5f);
    s.animator->unscaledTime = true;
    s.runTo(0.5f);
    // The stopped quarter second is not made up: only the 0.25 s since the switch count, giving a
    // scale of 1.0. Counting from the start would give 1.5.
    EXPECT_NEAR(s.scale(), 1.0f, 1e-4);
}

TEST(UiAnimator, SpriteKeysSwitchTheImage) {
    // Declared before the scene so that it is destroyed after it, which keeps the image files in
    // place while the scene exists.
    TempDir dir;
    Settle s;
    s.ui.scene.resources().addRoot(dir.path);
    // The two images differ in size, so the sprite's size reveals which one is showing.
    dir.png("star1", 10, 10);
    dir.png("star2", 20, 20);
    s.animator->addAnimations(nlohmann::ordered_json::parse(R"({"twinkle": {"channels": [
        {"node": "Banner", "property": "sprite", "keys": [[0, "star1"], [0.3, "star2"]]}]}})"),
                              "twinkle");
    s.animator->play("twinkle");
    auto* image = s.banner->getComponent<Image>();
    EXPECT_EQ(image->sprite().image, s.ui.scene.resources().load<Bitmap>("star1"));
    // Sprites switch at their key and are not blended: star1 still shows at 0.2 s, and star2 takes
    // over from 0.3 s.
    s.runTo(0.2f);
    EXPECT_EQ(image->sprite().size(), Vec2(10, 10));
    s.runTo(0.35f);
    EXPECT_EQ(image->sprite().size(), Vec2(20, 20));
}

TEST(UiAnimator, MalformedAnimationsAreRefusedWithTheirPlace) {
    struct Case {
        const char* json;
        const char* error;
    };
    // Channels are counted from 0. In the fourth case channel 0 is valid and the negative key time
    // is in the second channel, so the message must say channel 1. A position key needs a pair of
    // numbers, so the single 1 is refused.
    const Case cases[] = {
        {R"([])", "object of animations"},
        {R"({"a": {}})", "animation \"a\": needs \"channels\""},
        {R"({"a": {"channels": [{"property": "colour", "keys": [[0, 1]]}]}})", "channel 0: \"property\""},
        {R"({"a": {"channels": [{"property": "alpha", "keys": [[0, 1]]}, {"property": "scale", "keys": [[-1, 1]]}]}})",
         "channel 1: a key"},
        {R"({"a": {"channels": [{"property": "position", "keys": [[0, 1]]}]}})", "channel 0: a key"},
        {R"({"a": {"duration": "long", "channels": []}})", "\"duration\""},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(parseUiAnimations(nlohmann::ordered_json::parse(c.json), error)) << c.json;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.json << " → " << error;
    }
    Settle s;
    LogCapture log;
    EXPECT_FALSE(s.animator->play("failed1"));
    EXPECT_TRUE(log.contains("UI animation failed1 not found on Settle")) << log.text();
}

TEST(UiAnimator, TemplatesLoadAnimationsFromAJsonAsset) {
    TempDir dir;
    UiScene ui;
    // The template names its components by type, so these must be registered before instantiate
    // can build them.
    registerUiComponents(ComponentRegistry::shared());
    ui.scene.resources().addRoot(dir.path);
    // The template refers to this file as settle_anim, without the extension.
    std::ofstream(dir.path / "settle_anim.json") << kSettle;
    std::ofstream(dir.path / "Result.json") << R"({"name": "Result", "children": [
        {"name": "Settle", "components": [{"type": "UiRect", "size": [800, 400]}, {"type": "CanvasGroup"},
                                         {"type": "UiAnimator", "animations": "settle_anim"}],
         "children": [{"name": "Banner", "components": [{"type": "UiRect"}, {"type": "Image"}]}]}]})";
    Node* result = ui.scene.instantiate("Result", &ui.canvas);
    ASSERT_TRUE(result);
    auto* animator = result->find("Settle")->getComponent<UiAnimator>();
    ASSERT_TRUE(animator);
    EXPECT_TRUE(animator->hasAnimation("victory1"));
    EXPECT_TRUE(animator->hasAnimation("victory2"));
    animator->play("victory2", 0, false);
    ui.frames(10, 0.05f);
    // Ten frames of 0.05 s make 0.5 s, half of the way from y 100 to 300.
    EXPECT_NEAR(result->find("Settle/Banner")->localPosition().y, 200, 1e-3);
}
