/*
 * Turns the texts sent with `Ball_Anim` into shell slides and flame visibility. The base class
 * looks up the model's nodes once and then subscribes, so handlers work on stored references. A
 * handler tests for open and close first; other texts only decide whether the flame shows, and
 * leave the shells where they are. `Ball_Water_3` stands apart: it takes no events and starts two
 * endless tweens at creation.
 */
#include "game/props/BallSkins.h"

#include <string>

#include "engine/anim/tween_targets.h"
#include "engine/base/log.h"
#include "engine/scene/node.h"
#include "game/core/EventMgr.h"
#include "game/core/EventName.h"
#include "game/props/PropSupport.h"

namespace game {

using engine::Node;
using engine::NodeRef;
namespace tween = engine::tween;

namespace {

constexpr float kShellSeconds = 0.1f;

// A payload that holds no string compares false, so it ends up in a handler's last branch and puts
// the flame out.
bool is(const engine::Value& udata, const char* text) {
    const auto* s = std::get_if<std::string>(&udata);
    return s && *s == text;
}

// A part of the model: the node of this name under the model's child 0.
NodeRef part(Node& skin, const std::string& name) {
    // A skin without a child 0 and a model without the named node end alike: an error is logged
    // and the reference stays empty, which `slide` and `flameOf` then pass over.
    Node* model = skin.child(0);
    Node* found = model ? model->find(name) : nullptr;
    if (!found) engine::log::error(skin.name() + ": the skin model has no " + name + " under its child 0");
    return NodeRef(found);
}

// `x` is a local position to reach, not a distance to add. A repeated open therefore moves nothing
// further, and closing sends a piece back to 0.
void slide(const NodeRef& node, float x) {
    if (node) tween::localMoveX(*node, x, kShellSeconds);
}

// The flame of a Ball_02 side: child 0 of its outer piece.
Node* flameOf(const NodeRef& outer) {
    return outer ? outer->child(0) : nullptr;
}

}  // namespace

void BallAnimListener::onCreate() {
    // The handler reads these references, so they are filled before an event can arrive.
    findParts();
    EventMgr::Instance().AddListener(EventName::Ball_Anim, event_handler(this, &BallAnimListener::Ball_Anim));
}

void BallAnimListener::onDestroy() {
    // The handler is bound to this object, so it has to be removed, with the same event and method
    // as at creation, before the object goes.
    EventMgr::Instance().RemoveListener(EventName::Ball_Anim,
                                        event_handler(this, &BallAnimListener::Ball_Anim));
}

// --- Ball_01 ----------------------------------------------------------------------------------

void Ball_01::findParts() {
    Ball_Left = part(node(), "Ball_Left");
    Ball_Right = part(node(), "Ball_Right");
    tail_gas = part(node(), "tail_gas");
    Show(tail_gas, false);
}

void Ball_01::Ball_Anim(const std::string&, const engine::Value& udata) {
    if (is(udata, EventName::Open_Ball_Anim)) {
        PlayClip("Open_Ball");
        slide(Ball_Right, 0.25f);
        slide(Ball_Left, -0.25f);
        Show(tail_gas, true);
    } else if (is(udata, EventName::Close_Ball_Anim)) {
        slide(Ball_Right, 0);
        slide(Ball_Left, 0);
        Show(tail_gas, false);
    } else {
        // Reached on the physics-step messages too, so a flame lit by opening goes out at the next
        // one that is not `Open_Ball_Fire`.
        Show(tail_gas, is(udata, EventName::Open_Ball_Fire));
    }
}

// --- Ball_02 ----------------------------------------------------------------------------------

void Ball_02::findParts() {
    for (int i = 0; i < 3; ++i) {
        // Left takes gj1 to gj3 and right gj4 to gj6; index 2, the outer piece that carries the
        // flame, is gj3 and gj6.
        Ball_Left[i] = part(node(), "gj" + std::to_string(i + 1));
        Ball_Right[i] = part(node(), "gj" + std::to_string(i + 4));
    }
    showFlames(false);
}

void Ball_02::showFlames(bool on) {
    for (const NodeRef& outer : {Ball_Left[2], Ball_Right[2]})
        if (Node* flame = flameOf(outer)) flame->setActive(on);
}

void Ball_02::Ball_Anim(const std::string&, const engine::Value& udata) {
    // The distance grows with the index, which makes the fan: the inner piece moves 0.15, the
    // outer 0.55, with the left side negated.
    static constexpr float kOpen[3] = {0.15f, 0.45f, 0.55f};
    if (is(udata, EventName::Open_Ball_Anim)) {
        for (int i = 0; i < 3; ++i) slide(Ball_Left[i], -kOpen[i]);
        PlayClip("Open_Ball");
        for (int i = 0; i < 3; ++i) slide(Ball_Right[i], kOpen[i]);
        showFlames(true);
    } else if (is(udata, EventName::Close_Ball_Anim)) {
        for (int i = 0; i < 3; ++i) {
            slide(Ball_Left[i], 0);
            slide(Ball_Right[i], 0);
        }
        showFlames(false);
    } else {
        showFlames(is(udata, EventName::Open_Ball_Fire));
    }
}

// --- Ball_03 ----------------------------------------------------------------------------------

void Ball_03::findParts() {
    tail_gas = part(node(), "tail_gas");
    Show(tail_gas, false);
}

void Ball_03::Ball_Anim(const std::string&, const engine::Value& udata) {
    Show(tail_gas, is(udata, EventName::Open_Ball_Anim) || is(udata, EventName::Open_Ball_Fire));
}

// --- Ball_Water_3 -----------------------------------------------------------------------------

void Ball_Water_3::onCreate() {
    Node* model = node().child(0);
    lun1 = NodeRef(model ? model->child(1) : nullptr);
    lun2 = NodeRef(model ? model->child(2) : nullptr);
    for (const NodeRef& wheel : {lun1, lun2}) {
        if (!wheel) {
            engine::log::error(node().name() +
                               ": the water skin needs two wheels, children 1 and 2 of its child 0");
            continue;
        }
        const engine::Vec3 e = wheel->localEulerAngles();
        // `Beyond360` keeps the 360 from being reduced to no turn at all. From x = 0 this is 180
        // degrees per second, and linear easing holds that speed across the loop's seam.
        tween::localRotate(*wheel, {360, e.y, e.z}, 2, engine::RotateMode::Beyond360)
            .setEase(engine::Ease::Linear)
            .setLoops(-1);
    }
}

}  // namespace game
