// Routines: starting, waiting in game time, awaiting others, stopping, failing.
#include "engine/anim/routines.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "anim_test_support.h"
#include "engine/base/log.h"
#include "engine/scene/node.h"

namespace engine {
namespace {

using test::AnimScene;

// Adds nothing to Component; the tests need a concrete component for startRoutine to tie a routine
// to, so that its enabled state and its node's life can be varied.
struct Owner : Component {};

// Notes what a routine did and in which frame (frames numbered from 0).
class RoutineTest : public ::testing::Test {
protected:
    // The frame count is read when the event happens. It is still 0 before any frame has run, so
    // an event noted while starting a routine and one noted during the first frame both end in
    // "@0".
    void note(const std::string& what) {
        events.push_back(what + "@" + std::to_string(s.scene.time().frameCount));
    }

    AnimScene s;
    // Members are initialised in declaration order, so the scene must stay above the node and the
    // node above its component. Both are references into objects the scene holds.
    Node& node = s.node("holder");
    Owner& owner = node.addComponent<Owner>();
    std::vector<std::string> events;
};

TEST_F(RoutineTest, StartingRunsAtOnceUpToTheFirstWait) {
    // The closure sits in a named local because a coroutine lambda reads its captures through the
    // closure object and does not copy them into its own frame. A temporary closure would be gone
    // by the first resume.
    auto body = [this]() -> Routine {
        note("begin");
        co_await WaitSeconds(0.5f);
        note("half a second later");
    };
    RoutineHandle h = startRoutine(owner, body());
    // No frame has run yet, so this passes only if startRoutine itself executed the body up to its
    // first co_await.
    EXPECT_EQ(events, std::vector<std::string>{"begin@0"});
    EXPECT_TRUE(h.isRunning());
    s.frames(40);
    // 0.5 s of game time have passed at the end of frame 29.
    const std::vector<std::string> expected = {"begin@0", "half a second later@29"};
    EXPECT_EQ(events, expected);
    EXPECT_FALSE(h.isRunning());
}

TEST_F(RoutineTest, EveryWaitResumesNoEarlierThanTheNextFrame) {
    auto body = [this]() -> Routine {
        co_await NextFrame();
        note("next frame");
        co_await WaitSeconds(0);
        note("zero seconds");
        co_await WaitUntil([] { return true; });  // holds already: no suspension
        note("condition held");
    };
    // Two frames run first, so the routine starts with the count at 2 and its NextFrame ends in
    // the very next pass, frame 2. The zero-second wait still suspends and lands in frame 3, where
    // the condition that already holds adds no further frame.
    s.frames(2);
    startRoutine(owner, body());
    s.frames(3);
    const std::vector<std::string> expected = {"next frame@2", "zero seconds@3", "condition held@3"};
    EXPECT_EQ(events, expected);
}

TEST_F(RoutineTest, EndlessLoopOfTimedWaits) {
    int ticks = 0;
    auto body = [&]() -> Routine {
        for (;;) {
            co_await WaitSeconds(0.25f);
            ++ticks;
        }
    };
    startRoutine(owner, body());
    s.run(2.0f);
    // At 60 frames a second, each wait covers 15 frames and 120 frames hold 8 of them. If every
    // wait lost one frame to rounding or restarting, 120 / 16 would give 7.
    EXPECT_EQ(ticks, 8);
}

// The least an awaited operation offers here: a done() that the routine can ask. The test awaits
// one by reference and one through a shared_ptr.
struct Operation {
    bool finished = false;
    bool done() const { return finished; }
};

TEST_F(RoutineTest, AwaitsConditionsOperationsOtherRoutinesAndHandles) {
    Operation byReference;
    auto shared = std::make_shared<Operation>();
    bool gate = false;
    auto child = [this]() -> Routine {
        note("child begins");
        co_await WaitSeconds(0.1f);
        note("child ends");
    };
    auto other = [this]() -> Routine {
        co_await WaitSeconds(1);
        note("other ends");
    };
    auto body = [&]() -> Routine {
        co_await WaitUntil([&] { return gate; });
        note("gate");
        co_await byReference;
        note("operation");
        co_await shared;
        note("shared operation");
        // Awaiting a routine directly runs it at once, and the parent goes on in the same frame in
        // which the child ends.
        co_await child();
        note("after child");
        // This one is started as a routine of its own and awaited through its handle, so the
        // waiting routine notices the end one frame later than with a direct await.
        co_await startRoutine(owner, other());
        note("after other");
    };
    startRoutine(owner, body());
    s.frames(3);
    gate = true;
    s.frames(1);  // frame 3
    byReference.finished = true;
    s.frames(1);  // frame 4
    shared->finished = true;
    shared.reset();  // the routine keeps it alive
    s.frames(120);
    // The gate opens after frames 0 to 2 and is seen in frame 3. The child begins in frame 5 and
    // waits 0.1 s, or 6 frames, to 11. The other routine starts there and waits 60 frames to 71,
    // and its handle reports the end in 72.
    const std::vector<std::string> expected = {"gate@3",         "operation@4",   "shared operation@5",
                                               "child begins@5", "child ends@11", "after child@11",
                                               "other ends@71",  "after other@72"};
    EXPECT_EQ(events, expected);
}

TEST_F(RoutineTest, TimeScaleZeroHoldsTimedWaits) {
    auto body = [this]() -> Routine {
        co_await WaitSeconds(0.5f);
        note("resumed");
    };
    startRoutine(owner, body());
    s.frames(10);
    s.scene.setTimeScale(0);
    s.frames(100);
    EXPECT_TRUE(events.empty());
    s.scene.setTimeScale(1);
    s.frames(20);
    // Ten frames count before the freeze and 20 after it, which makes the 30 frames of 0.5 s. The
    // 100 frozen frames still raise the frame count, so the last of the 20 is number 129.
    EXPECT_EQ(events, std::vector<std::string>{"resumed@129"});
}

TEST_F(RoutineTest, HandleStopsARoutineAndARoutineCanStopItself) {
    RoutineHandle self;
    auto stopsItself = [&]() -> Routine {
        // This wait is needed: the body runs inside startRoutine before the result is assigned, so
        // without a suspension here self would still be an empty handle when stop() is called.
        co_await NextFrame();
        // Stopping from inside does not unwind the coroutine at this point. Execution goes on to
        // the next co_await, and the routine is not resumed from there.
        self.stop();
        note("still runs to its next wait");
        co_await NextFrame();
        note("never");
    };
    auto stoppedFromOutside = [this]() -> Routine {
        co_await WaitSeconds(1);
        note("never either");
    };
    self = startRoutine(owner, stopsItself());
    RoutineHandle outside = startRoutine(owner, stoppedFromOutside());
    s.frames(5);
    outside.stop();
    EXPECT_FALSE(outside.isRunning());
    EXPECT_FALSE(self.isRunning());
    s.frames(100);
    EXPECT_EQ(events, std::vector<std::string>{"still runs to its next wait@0"});
    // The count shows that stopped routines are dropped by the service, and not merely reported as
    // ended by their handles.
    EXPECT_EQ(s.scene.service<Routines>()->runningCount(), 0u);
}

// Locals of a routine are destroyed when it ends, however it ends.
struct Witness {
    // Points to a counter in the test, which outlives the coroutine frame. A final value of 1
    // rules out both a leaked frame and one destroyed twice.
    int* destroyed;
    ~Witness() { ++*destroyed; }
};

TEST_F(RoutineTest, OwnerDestroyedMidWaitStopsItsRoutines) {
    int destroyed = 0;
    auto body = [&]() -> Routine {
        Witness w{&destroyed};
        co_await WaitSeconds(1);
        note("never");
    };
    RoutineHandle h = startRoutine(owner, body());
    s.frames(10);
    // Ten frames in, the one-second wait is far from over; the 100 frames that follow go well past
    // its due time. After them node and owner refer to destroyed objects, so the checks use just
    // the handle and the test's own locals.
    node.destroy();
    s.frames(100);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(h.isRunning());
    EXPECT_EQ(destroyed, 1);
}

TEST_F(RoutineTest, DeactivationOrDisablingStopsRoutinesForGood) {
    for (const bool deactivate : {true, false}) {
        SCOPED_TRACE(deactivate ? "node deactivated" : "component disabled");
        events.clear();
        auto body = [this]() -> Routine {
            co_await WaitSeconds(0.1f);
            note("never");
        };
        RoutineHandle h = startRoutine(owner, body());
        s.frames(1);
        if (deactivate) {
            // Switched off and on again with no frame between, so the routine has to be stopped by
            // the deactivation itself. The node ends up active again, which the second round needs
            // to start its routine.
            node.setActive(false);
            node.setActive(true);
        } else {
            owner.setEnabled(false);
            owner.setEnabled(true);
        }
        EXPECT_FALSE(h.isRunning());
        s.frames(20);
        EXPECT_TRUE(events.empty());
    }
}

TEST_F(RoutineTest, ExceptionIsLoggedAndEndsOnlyThatRoutine) {
    LogCapture log;
    int ticks = 0;
    auto failing = [this]() -> Routine {
        co_await WaitSeconds(0.1f);
        throw std::runtime_error("boom");
    };
    auto steady = [&]() -> Routine {
        for (;;) {
            co_await NextFrame();
            ++ticks;
        }
    };
    auto failsAtOnce = []() -> Routine {
        throw std::logic_error("at once");
        // Unreachable, but it is what makes the lambda a coroutine. Without it the exception would
        // leave the plain call failsAtOnce() before startRoutine was entered.
        co_return;
    };
    RoutineHandle bad = startRoutine(owner, failing());
    startRoutine(owner, steady());
    // A body that throws before its first wait does so inside startRoutine, which logs the
    // exception and returns a handle that is not running, so nothing reaches the caller.
    EXPECT_FALSE(startRoutine(owner, failsAtOnce()).isRunning());
    s.frames(30);
    EXPECT_TRUE(log.contains("failed: boom"));
    EXPECT_TRUE(log.contains("failed: at once"));
    EXPECT_TRUE(log.contains("\"holder\""));
    EXPECT_FALSE(bad.isRunning());
    // One tick for each of the 30 frames: the failure at 0.1 s cost the other routine of the same
    // owner no resume.
    EXPECT_EQ(ticks, 30);
}

TEST_F(RoutineTest, ChildExceptionReachesTheAwaitingRoutine) {
    auto child = []() -> Routine {
        co_await NextFrame();
        throw std::runtime_error("child failed");
    };
    auto parent = [&, this]() -> Routine {
        try {
            // The child runs as part of this await, so its exception is rethrown here and can be
            // caught. A failing routine that nobody awaits has its exception logged, as in the
            // test above.
            co_await child();
        } catch (const std::exception& e) {
            note(std::string("caught ") + e.what());
        }
        co_await NextFrame();
        note("goes on");
    };
    startRoutine(owner, parent());
    s.frames(5);
    const std::vector<std::string> expected = {"caught child failed@0", "goes on@1"};
    EXPECT_EQ(events, expected);
}

TEST_F(RoutineTest, RoutineStartedByAnotherRunsAtOnceAndResumesOncePerFrame) {
    int resumes = 0;
    auto inner = [&]() -> Routine {
        note("inner begins");
        for (;;) {
            co_await NextFrame();
            ++resumes;
        }
    };
    auto outer = [&, this]() -> Routine {
        co_await NextFrame();
        // Starting a routine from within a routine pass nests: inner runs to its first wait before
        // this call returns, which puts its note ahead of outer's.
        startRoutine(owner, inner());
        note("outer goes on");
    };
    startRoutine(owner, outer());
    s.frames(4);  // inner starts in frame 0's pass and is resumed in frames 1, 2 and 3
    const std::vector<std::string> expected = {"inner begins@0", "outer goes on@0"};
    EXPECT_EQ(events, expected);
    // A pass that also visited routines added while it was running would resume inner in frame 0
    // and give 4.
    EXPECT_EQ(resumes, 3);
}

// Notes the frame hooks around the routine and tween passes.
struct FrameHooks : Component {
    // Has to be set before the first frame, since both hooks use it without a null check.
    std::vector<std::string>* events = nullptr;
    std::function<void()> atUpdate;
    void onUpdate() override {
        events->push_back("update");
        // The exchange empties the member before the call, so the action runs in one frame only,
        // and the function being executed no longer lives in atUpdate.
        if (atUpdate) std::exchange(atUpdate, nullptr)();
    }
    void onLateUpdate() override { events->push_back("late update"); }
};

TEST_F(RoutineTest, FrameOrderIsHooksThenRoutinesThenTweensThenLateHooks) {
    auto& hooks = node.addComponent<FrameHooks>();
    hooks.events = &events;
    auto body = [this]() -> Routine {
        for (;;) {
            co_await NextFrame();
            events.push_back("routine");
        }
    };
    hooks.atUpdate = [&] { startRoutine(owner, body()); };  // started in a per-frame hook
    s.frames(1);
    // Its first wait began inside frame 0, so only frame 1 resumes it.
    EXPECT_EQ(events, (std::vector<std::string>{"update", "late update"}));
    // Ten seconds long, so it is still playing in the one frame that is checked.
    tween::localMoveX(node, 1, 10).onUpdate([this] { events.push_back("tween"); });
    events.clear();
    s.frames(1);
    const std::vector<std::string> expected = {"update", "routine", "tween", "late update"};
    EXPECT_EQ(events, expected);
}

TEST_F(RoutineTest, InactiveOwnerCannotStartOne) {
    LogCapture log;
    node.setActive(false);
    auto body = [this]() -> Routine {
        // Stands before any wait, so an empty event list proves that an inactive owner's routine
        // does not even run its opening part.
        note("never");
        co_return;
    };
    EXPECT_FALSE(startRoutine(owner, body()).isRunning());
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(log.contains("inactive"));
}

}  // namespace
}  // namespace engine
