#pragma once
// One-shot and repeating callbacks in seconds of game time. All operations are static; the timer
// component on the node "TimerNode" advances every timer once per frame by the scaled frame time,
// so a time scale of 0 or an application pause freezes them.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "engine/anim/routines.h"
#include "engine/scene/component.h"

struct TimerComponent {
    std::int32_t tag = 0;
    float tm = 0;    // time accumulated since the last firing
    float life = 0;  // period
    // Firings left: n >= 1 fires exactly n times; 0 or less never ends.
    std::int32_t count = 0;
    std::function<void()> func;
    std::uint64_t walk = 0;  // the frame walk that last advanced it
};

class KxTimer : public engine::Component {
public:
    // A callback with an identity, so that CallerLate can tell the same callback scheduled twice.
    using LateAction = std::shared_ptr<const std::function<void()>>;

    // Returns the new timer's tag (tags start at 1001). The SDK passes times = -1 for endless timers.
    static std::int32_t SetInterval(float interval, std::function<void()> func, std::int32_t times);
    static std::int32_t SetTimeout(float delay, std::function<void()> func);
    // Schedules func once: nothing while the same func is still waiting to fire.
    static void CallerLate(float delay, const LateAction& func);
    // The timer with that tag, or null.
    static std::shared_ptr<TimerComponent> GetTimer(std::int32_t tag);
    // Removes the timer with that tag; an unknown tag removes nothing.
    static void ClearTimer(std::int32_t tag);
    static void ClearTimers();
    // Creates "TimerNode" with the timer component in the current scene.
    static void Init();

    // Back to the state at process start (no timers, tags from 1001, no timer node): a scene
    // started after it sees the timers a fresh process would.
    static void reset();

    void onStart() override;
    void onApplicationPause(bool paused) override;

private:
    static void advance(float frameTime);
    engine::Routine frameRoutine();
    engine::Routine resumedFrameRoutine();

    static std::vector<std::shared_ptr<TimerComponent>> _components;
    static std::int32_t _tagCount;
    static std::set<LateAction> lateChannel;
    static bool _inited;
    static std::uint64_t _walk;

    // The one frame routine: from the component's first frame on, stopped while the application is
    // paused.
    engine::RoutineHandle frameRoutine_;
    bool paused_ = false;
    std::int64_t walkedFrame_ = -1;
};
