#pragma once
// Input state of one frame: the primary pointer (left mouse button or first touch), the touch
// list with phases, the pointer-movement axes and key states. Sources (live SDL events or a
// script) feed raw events; the input phase of the frame turns them into this frame's state.
//
// Screen coordinates are pixels with the origin at the bottom left and y up.
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/system.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int fingerId = 0;
    Vec2 position{0};
    Vec2 deltaPosition{0};
    TouchPhase phase = TouchPhase::Began;
};

// One raw event as a source fed it: what a recording keeps and a replay feeds again. Text is
// committed text (a key's character, or what an input method composed); Composition is the input
// method's text still being composed (empty when composing ended).
struct InputEvent {
    enum Kind { Press, Move, Release, KeyDown, KeyUp, Text, Composition } kind = Press;
    Vec2 position{0};  // Press and Move
    std::string key;   // the key of KeyDown and KeyUp, the UTF-8 text of Text and Composition
};

// Something that feeds raw events once per frame, before the frame's state is computed.
class InputSource {
public:
    virtual ~InputSource() = default;
    virtual void feed(class Input& input, const Scene& scene) = 0;
};

class Input : public System {
public:
    static constexpr float kAxisScale = 0.1f;

    // --- what game code reads ---------------------------------------------------------------
    bool pointerHeld() const { return held_; }
    bool pointerDown() const { return down_; }  // pressed this frame
    bool pointerUp() const { return up_; }      // released this frame
    Vec2 pointerPosition() const { return position_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& touch(int index) const { return touches_.at(static_cast<size_t>(index)); }
    // "Mouse X" / "Mouse Y": the pointer's movement this frame in screen pixels × 0.1.
    float axis(std::string_view name) const;
    bool key(std::string_view name) const { return keys_.count(std::string(name)) > 0; }
    bool keyDown(std::string_view name) const { return keysDown_.count(std::string(name)) > 0; }
    Vec2 screenSize() const { return screen_; }
    void setScreenSize(Vec2 size) { screen_ = size; }
    // What editing a text field takes from this frame, in order: Text and Composition events and
    // the key downs of "backspace".
    const std::vector<InputEvent>& textEvents() const { return textEvents_; }
    // A focused text field asks for text input: the platform then shows its on-screen keyboard
    // and delivers text (and input-method composition) instead of bare keys.
    bool textInputWanted() const { return textInputWanted_; }
    void setTextInputWanted(bool on) { textInputWanted_ = on; }

    // --- what sources call ------------------------------------------------------------------
    void press(Vec2 screen);
    void move(Vec2 screen);
    void release();
    void pressKey(std::string name);
    void releaseKey(std::string name);
    void typeText(std::string utf8);
    void compose(std::string utf8);

    void addSource(std::shared_ptr<InputSource> source) { sources_.push_back(std::move(source)); }
    // Feeds one event the way the matching call above does.
    void feed(const InputEvent& event);

    // Sees, in the input phase of each frame, every event fed since the previous one, in order,
    // and the screen size when it changed: the events that frame's state is computed from.
    using EventObserver = std::function<void(const InputEvent&)>;
    using ScreenObserver = std::function<void(Vec2 size)>;
    void observe(EventObserver events, ScreenObserver screen);

    // System: computes this frame's state from the events queued since the last frame.
    void input(Scene& scene) override;

private:
    using Event = InputEvent;
    void queue(Event event);

    std::vector<std::shared_ptr<InputSource>> sources_;
    std::deque<Event> pointerQueue_;
    std::vector<Event> keyQueue_;
    EventObserver eventObserver_;
    ScreenObserver screenObserver_;
    std::vector<Event> arrived_;  // since the last input phase, kept only while observed
    std::optional<Vec2> observedScreen_;
    Vec2 screen_{1080, 1920};
    bool held_ = false, down_ = false, up_ = false;
    Vec2 position_{0};
    Vec2 delta_{0};
    std::vector<Touch> touches_;
    std::set<std::string> keys_, keysDown_;
    std::vector<InputEvent> textEvents_;
    bool textInputWanted_ = false;
};

}  // namespace engine
