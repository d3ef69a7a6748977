#include "sdk/core/KxTimer.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/scene/frame_time.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

std::vector<std::shared_ptr<TimerComponent>> KxTimer::_components;
std::int32_t KxTimer::_tagCount = 1000;
std::set<KxTimer::LateAction> KxTimer::lateChannel;
bool KxTimer::_inited = false;
std::uint64_t KxTimer::_walk = 0;

std::int32_t KxTimer::SetInterval(float interval, std::function<void()> func, std::int32_t times) {
    auto timer = std::make_shared<TimerComponent>();
    timer->life = interval;
    timer->count = times;
    timer->func = std::move(func);
    timer->tag = ++_tagCount;
    _components.push_back(timer);
    if (!_inited) Init();
    return timer->tag;
}

std::int32_t KxTimer::SetTimeout(float delay, std::function<void()> func) {
    return SetInterval(delay, std::move(func), 1);
}

void KxTimer::CallerLate(float delay, const LateAction& func) {
    if (!func || lateChannel.contains(func)) return;
    lateChannel.insert(func);
    // The action leaves lateChannel as it fires, so it can be scheduled again from then on.
    SetTimeout(delay, [func] {
        lateChannel.erase(func);
        (*func)();
    });
}

std::shared_ptr<TimerComponent> KxTimer::GetTimer(std::int32_t tag) {
    const auto it = std::find_if(_components.begin(), _components.end(),
                                 [tag](const auto& timer) { return timer->tag == tag; });
    return it == _components.end() ? nullptr : *it;
}

void KxTimer::ClearTimer(std::int32_t tag) {
    std::erase_if(_components, [tag](const auto& timer) { return timer->tag == tag; });
}

void KxTimer::ClearTimers() {
    _components.clear();
}

void KxTimer::Init() {
    engine::Scene* scene = engine::Scene::current();
    if (scene == nullptr) {
        engine::log::error("KxTimer: no scene to hold the timer node; timers wait until one exists");
        return;
    }
    scene->createNode("TimerNode").addComponent<KxTimer>();
    _inited = true;
}

void KxTimer::reset() {
    _components.clear();
    _tagCount = 1000;
    lateChannel.clear();
    _inited = false;
}

void KxTimer::onStart() {
    node().setKeepAcrossScenes(true);
    if (!paused_) frameRoutine_ = engine::startRoutine(*this, frameRoutine());
}

void KxTimer::onApplicationPause(bool paused) {
    paused_ = paused;
    if (paused) {
        frameRoutine_.stop();
    } else if (!frameRoutine_.isRunning()) {
        frameRoutine_ = engine::startRoutine(*this, resumedFrameRoutine());
    }
}

// A routine started in a physics step also resumes in that frame's routine pass: the walk counts
// each frame once.
engine::Routine KxTimer::frameRoutine() {
    for (;;) {
        if (time().frameCount != walkedFrame_) {
            walkedFrame_ = time().frameCount;
            advance(time().frameDeltaTime);
        }
        co_await engine::NextFrame();
    }
}

// The resume notification arrives between frames, when the frame time is still the last frame's:
// the first walk waits for the coming frame.
engine::Routine KxTimer::resumedFrameRoutine() {
    co_await engine::NextFrame();
    co_await frameRoutine();
}

void KxTimer::advance(float frameTime) {
    // Every timer is visited once per walk, timers that a callback adds included. A callback may
    // also clear timers, its own too, without the walk skipping one of the others.
    ++_walk;
    for (;;) {
        const auto next = std::find_if(_components.begin(), _components.end(),
                                       [](const auto& timer) { return timer->walk != _walk; });
        if (next == _components.end()) return;
        // Held here: the callback may clear its own timer.
        const std::shared_ptr<TimerComponent> timer = *next;
        timer->walk = _walk;
        timer->tm += frameTime;
        if (timer->tm < timer->life) continue;
        // One firing per frame at most; the remainder carries over.
        timer->tm -= timer->life;
        if (timer->count == 1) _components.erase(next);
        timer->count -= 1;
        timer->func();
    }
}
