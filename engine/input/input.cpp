/*
 * Turns raw pointer, key and text events into one consistent state per frame. The feeding calls
 * only append to one of two queues, pointer events apart from key and text events. input() then
 * lets the sources feed, informs the observers and drains the queues into the flags, touches and
 * key sets that game code reads. Pointer events may stay queued for a later frame; the key queue
 * is emptied each time.
 */
#include "engine/input/input.h"

#include "engine/scene/scene.h"

namespace engine {

float Input::axis(std::string_view name) const {
    if (name == "Mouse X") return delta_.x * kAxisScale;
    if (name == "Mouse Y") return delta_.y * kAxisScale;
    return 0.0f;
}

void Input::press(Vec2 screen) {
    queue({Event::Press, screen, {}});
}
void Input::move(Vec2 screen) {
    queue({Event::Move, screen, {}});
}
void Input::release() {
    queue({Event::Release, {}, {}});
}
void Input::pressKey(std::string name) {
    queue({Event::KeyDown, {}, std::move(name)});
}
void Input::releaseKey(std::string name) {
    queue({Event::KeyUp, {}, std::move(name)});
}
void Input::typeText(std::string utf8) {
    queue({Event::Text, {}, std::move(utf8)});
}
void Input::compose(std::string utf8) {
    queue({Event::Composition, {}, std::move(utf8)});
}
void Input::feed(const InputEvent& event) {
    queue(event);
}

void Input::queue(Event event) {
    // Copied before the event is moved into its queue, and reported this frame even if a pointer
    // event is held back.
    if (eventObserver_) arrived_.push_back(event);
    if (event.kind != Event::Press && event.kind != Event::Move && event.kind != Event::Release)
        keyQueue_.push_back(std::move(event));
    else
        pointerQueue_.push_back(std::move(event));
}

void Input::observe(EventObserver events, ScreenObserver screen) {
    eventObserver_ = std::move(events);
    screenObserver_ = std::move(screen);
    arrived_.clear();
    // Forgetting the last size makes a new screen observer receive the current one in the next
    // input phase.
    observedScreen_.reset();
}

void Input::input(Scene& scene) {
    for (auto& source : sources_) source->feed(*this, scene);
    if (screenObserver_ && observedScreen_ != screen_) {
        observedScreen_ = screen_;
        screenObserver_(screen_);
    }
    if (eventObserver_) {
        for (const Event& e : arrived_) eventObserver_(e);
        arrived_.clear();
    }

    down_ = up_ = false;
    keysDown_.clear();
    textEvents_.clear();
    const Vec2 before = position_;
    bool moved = false;
    // A press and a release queued for the same frame: the release waits for the next frame so
    // that the press is seen by one frame of game code.
    while (!pointerQueue_.empty()) {
        const Event& e = pointerQueue_.front();
        if (e.kind == Event::Press) {
            // Press, release, press queued together therefore spread over three frames.
            if (down_ || up_) break;
            down_ = held_ = true;
            position_ = e.position;
        } else if (e.kind == Event::Move) {
            moved = moved || held_ || e.position != position_;
            position_ = e.position;
        } else {
            if (down_) break;
            if (held_) up_ = true;
            held_ = false;
        }
        pointerQueue_.pop_front();
    }
    for (const Event& e : keyQueue_) {
        if (e.kind == Event::KeyDown) {
            // A repeated key down of a held key is no new press, though each "backspace" repeat
            // still edits text.
            if (!keys_.count(e.key)) keysDown_.insert(e.key);
            keys_.insert(e.key);
            if (e.key == "backspace") textEvents_.push_back(e);
        } else if (e.kind == Event::KeyUp) {
            keys_.erase(e.key);
        } else {
            textEvents_.push_back(e);
        }
    }
    keyQueue_.clear();
    // The jump to where a press lands is no movement, so a new touch starts with a zero delta.
    delta_ = down_ ? Vec2(0) : position_ - before;

    touches_.clear();
    if (held_ || up_) {
        Touch t;
        t.position = position_;
        t.deltaPosition = delta_;
        t.phase = down_                          ? TouchPhase::Began
                  : up_                          ? TouchPhase::Ended
                  : (moved && delta_ != Vec2(0)) ? TouchPhase::Moved
                                                 : TouchPhase::Stationary;
        touches_.push_back(t);
    }
}

}  // namespace engine
