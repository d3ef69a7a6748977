#pragma once
// Button: a press on its node (or anything drawn below it in the hierarchy) that is released
// over it again is a click; click handlers run in the order they were added, after the button's
// node has become the selected object. While held the button shrinks to 0.92 and pops back on
// release (a visual scale only: layout and hit testing keep the real rectangle).
#include <functional>
#include <utility>
#include <vector>

#include "engine/scene/component.h"

namespace engine::ui {

class Button : public Component {
public:
    static constexpr float kPressedScale = 0.92f;
    static constexpr float kPressSeconds = 0.08f;  // to go down or back up
    using Handler = std::function<void()>;

    // Returns an id for removeOnClick.
    int onClick(Handler handler);
    void removeOnClick(int id);
    void removeAllOnClick();
    size_t handlerCount() const { return handlers_.size(); }
    // Runs the click handlers in order; handlers added or removed meanwhile take effect next time.
    void invokeClick();

    bool interactable() const { return interactable_; }
    void setInteractable(bool on);

    // Press feedback, driven by the UI system.
    bool pressed() const { return pressed_; }
    void setPressed(bool on) { pressed_ = on && interactable_; }
    float visualScale() const { return visualScale_; }
    // Moves the visual scale towards its target; true while it still moves.
    bool animate(float deltaSeconds);

private:
    std::vector<std::pair<int, Handler>> handlers_;
    int nextId_ = 1;
    bool interactable_ = true;
    bool pressed_ = false;
    float visualScale_ = 1;
};

}  // namespace engine::ui
