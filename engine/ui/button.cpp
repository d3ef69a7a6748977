/*
 * Keeps click handlers under ids that are not reused, runs them from a copy, and eases the drawn
 * scale towards a target picked by the pressed flag.
 */
#include "engine/ui/button.h"

#include <algorithm>

#include "engine/base/math.h"

namespace engine::ui {

int Button::onClick(Handler handler) {
    const int id = nextId_++;
    handlers_.emplace_back(id, std::move(handler));
    return id;
}

void Button::removeOnClick(int id) {
    std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
}

void Button::removeAllOnClick() {
    handlers_.clear();
}

void Button::invokeClick() {
    // The copy lets a handler add or remove handlers, itself included, without invalidating this
    // loop.
    const auto handlers = handlers_;
    for (const auto& [id, handler] : handlers)
        if (handler) handler();
}

void Button::setInteractable(bool on) {
    interactable_ = on;
    // Like setPressed, this keeps pressed_ false whenever interactable_ is false, even when
    // switched off mid-press.
    if (!on) pressed_ = false;
}

bool Button::animate(float deltaSeconds) {
    const float target = pressed_ ? kPressedScale : 1.0f;
    // (1 - 0.92) / 0.08 is 1 scale unit a second, so a step of 0.016 s moves the scale by 0.016.
    const float speed = (1.0f - kPressedScale) / kPressSeconds;
    visualScale_ = moveTowards(visualScale_, target, speed * deltaSeconds);
    return visualScale_ != target;
}

}  // namespace engine::ui
