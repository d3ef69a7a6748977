/*
 * Builds placement requests and turns them into log text or JSON. The constructors delegate down
 * to the default one, so a new request records the screen size at that moment, read from the
 * current scene's input service. A later change of screen size does not alter an existing request.
 */
#include "sdk/core/KxAdParame.h"

#include <charconv>

#include "engine/input/input.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"

namespace {

engine::Vec2 screenSize() {
    const engine::Scene* scene = engine::Scene::current();
    const engine::Input* input = scene != nullptr ? scene->service<engine::Input>() : nullptr;
    return input != nullptr ? input->screenSize() : engine::ui::kReferenceResolution;
}

}  // namespace

std::string KxNumberText(float value) {
    // 32 characters are ample for the shortest form of any float. to_chars writes no terminator,
    // so the string is built up to the returned end pointer.
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

std::int32_t KxScreenWidth() {
    // The cast drops any fraction: 1079.9 becomes 1079.
    return static_cast<std::int32_t>(screenSize().x);
}

std::int32_t KxScreenHeight() {
    return static_cast<std::int32_t>(screenSize().y);
}

KxAdParame::KxAdParame() : winSizeWidth(KxScreenWidth()), winSizeHeight(KxScreenHeight()) {}

KxAdParame::KxAdParame(std::int32_t location, bool isTimeRefresh) : KxAdParame() {
    this->location = location;
    this->isTimeRefresh = isTimeRefresh;
}

KxAdParame::KxAdParame(engine::NodeRef parent, float left, float top, float right, float bottom)
    : KxAdParame() {
    this->parent = std::move(parent);
    this->left = left;
    this->top = top;
    this->right = right;
    this->bottom = bottom;
}

KxAdParame::KxAdParame(engine::NodeRef parent, float left, float top, float right, float bottom, float scale)
    : KxAdParame(std::move(parent), left, top, right, bottom) {
    this->scale = scale;
}

std::string KxAdParame::ToString() const {
    // An empty parent prints as an empty name. The refresh flag and the recorded screen size are
    // left out of this text.
    return "adParame: #location=" + std::to_string(location) + "  #parent=" + (parent ? parent->name() : "") +
           " #left=" + KxNumberText(left) + " #top=" + KxNumberText(top) + " #right=" + KxNumberText(right) +
           " #bottom=" + KxNumberText(bottom) + " #scale=" + KxNumberText(scale);
}

KxJson KxAdParame::toJson() const {
    // Unset margins go out as -1, so the receiver has to know that negative means "not set".
    return {{"location", location},
            {"isTimeRefresh", isTimeRefresh},
            {"parent", nullptr},
            {"left", left},
            {"top", top},
            {"right", right},
            {"bottom", bottom},
            {"scale", scale},
            {"winSizeWidth", winSizeWidth},
            {"winSizeHeight", winSizeHeight}};
}
