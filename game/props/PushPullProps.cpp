/*
 * Turns the player ball's contacts and trigger events into forces on its rigid body. The bumper
 * and the launch pad act once per touch with a velocity change, while the wind and the magnet can
 * push again on each stay event through Blow and Pull. The wind's state joins two paths: onUpdate
 * switches between calm and gust, and Blow reads that switch to decide whether to push.
 */
#include "game/props/PushPullProps.h"

#include "engine/anim/tween_targets.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/frame_time.h"
#include "engine/scene/node.h"
#include "game/props/PropSupport.h"

namespace game {

using engine::Vec3;
namespace tween = engine::tween;

namespace {

// Null both when the contact has no other party and when that node has no rigid body, so callers
// need only one test.
engine::Rigidbody* bodyOf(const engine::Contact& contact) {
    return contact.other ? contact.other->getComponent<engine::Rigidbody>() : nullptr;
}

// The horizontal part of the unit vector from `from` to `to`, scaled: the vertical part is
// dropped after normalising, so a ball straight above or below is pushed less.
Vec3 sidewaysFrom(Vec3 from, Vec3 to, float strength) {
    // From (0, 0, 0) to (3, 4, 0) the unit vector is (0.6, 0.8, 0), so a strength of 10 gives (6,
    // 0, 0).
    const Vec3 d = engine::normalized(to - from);
    return {d.x * strength, 0, d.z * strength};
}

}  // namespace

// --- Spring -----------------------------------------------------------------------------------

void Spring::onContactBegin(const engine::Contact& contact) {
    if (!IsPlayerBall(contact)) return;
    PlayClip("SpringClip");
    if (auto* body = bodyOf(contact))
        body->addForce(sidewaysFrom(node().position(), contact.other->position(), speed),
                       engine::ForceMode::VelocityChange);
    // The bumper's model squashes and springs back, so the throw reads as the bumper's doing.
    if (engine::Node* model = node().child(0)) {
        const Vec3 rest = model->localScale();
        tween::scale(*model, rest * Vec3{1.25f, 0.75f, 1.25f}, 0.08f)
            .onComplete([model = engine::NodeRef(model), rest] {
                // The model may be gone by the time the squash ends, so the callback holds a
                // NodeRef and looks it up again.
                if (engine::Node* m = model.get()) tween::scale(*m, rest, 0.3f);
            });
    }
}

// --- Obj_Spring -------------------------------------------------------------------------------

void Obj_Spring::onTriggerEnter(const engine::Contact& contact) {
    if (!IsPlayerBall(contact)) return;
    PlayClip("Elasticforce");
    _rigidbody = engine::Ref<engine::Rigidbody>(bodyOf(contact));
    if (_rigidbody) _rigidbody->addForce(addForce, engine::ForceMode::VelocityChange);
}

// --- Wind -------------------------------------------------------------------------------------

void Wind::onCreate() {
    for (const auto& child : node().children())
        if (child->name() == "fengfx") _effect = engine::NodeRef(child.get());
    // The zone starts with a full calm spell, so the first gust comes after time_interval seconds.
    time_interval_cur = time_interval;
    time_length_cur = 0;
    isCD = true;
}

void Wind::ShowEffect(bool on) {
    if (engine::Node* effect = _effect.get()) effect->setActive(on);
}

void Wind::onUpdate() {
    if (isGoUp) return;
    const float dt = time().deltaTime;
    // The calm counts down from time_interval, which must be above 0 for a gust ever to begin.
    if (isCD && time_interval_cur > 0) {
        time_interval_cur -= dt;
        if (time_interval_cur <= 0) {
            time_interval_cur = time_interval;
            ShowEffect(true);
            isCD = false;  // a gust begins
        }
    }
    // This is a separate test, not an else, so the frame that ends the calm already counts toward
    // the gust.
    if (!isCD) {
        time_length_cur += dt;
        if (time_length_cur >= time_length) {
            time_length_cur = 0;
            ShowEffect(false);
            isCD = true;  // calm begins
        }
    }
}

void Wind::Blow(const engine::Contact& contact) {
    if (!IsPlayerBall(contact)) return;
    _rigidbody = engine::Ref<engine::Rigidbody>(bodyOf(contact));
    if (!_rigidbody) return;
    if (isGoUp)
        _rigidbody->addForce({0, speed, 0});
    else if (!isCD)
        _rigidbody->addForce(sidewaysFrom(node().position(), contact.other->position(), speed));
}

void Wind::onTriggerEnter(const engine::Contact& contact) {
    if (!IsPlayerBall(contact)) return;
    // Only an entry into a blowing zone is heard; a gust that rises around the ball is silent.
    if (isGoUp || !isCD) fengClip = PlayClip("FengClip");
    Blow(contact);
}

void Wind::onTriggerStay(const engine::Contact& contact) {
    Blow(contact);
}

void Wind::onTriggerExit(const engine::Contact& contact) {
    if (IsPlayerBall(contact)) StopClip(fengClip);
}

// --- Magnetic ---------------------------------------------------------------------------------

void Magnetic::onCreate() {
    Dc = TemplateChild(&node(), 0, "Magnetic");
}

// The pull grows with distance and fades to nothing at the centre: with friction 500, a ball 2 m
// away gets a force of 1000, and one at 0.1 m gets 50.
void Magnetic::Pull(const engine::Contact& contact) {
    engine::Node* centre = Dc.get();
    engine::Rigidbody* body = IsPlayerBall(contact) ? bodyOf(contact) : nullptr;
    if (!centre || !body) return;
    body->addForce((centre->position() - contact.other->position()) * static_cast<float>(friction));
}

void Magnetic::onTriggerEnter(const engine::Contact& contact) {
    Pull(contact);
}

void Magnetic::onTriggerStay(const engine::Contact& contact) {
    Pull(contact);
}

}  // namespace game
