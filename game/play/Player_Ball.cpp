/*
 * Turns finger drags into torque or force on the ball and makes the camera and the visible model
 * follow its motion. StartInfo has to run first, since the physics step and the steering both
 * return while there is no rigidbody. The physics step moves the view and the model, and the late
 * update steers; they share the signed angle between travel and view, which the first computes and
 * the second reads for braking. SprintBool chooses between steered rolling and a driven sprint.
 */
#include "game/play/Player_Ball.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/scene/camera.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "game/core/Common.h"
#include "game/core/EventMgr.h"
#include "game/core/EventName.h"
#include "game/core/GameRoot_Taye.h"

namespace game {

using engine::Vec3;

// _cameraRoot must be assigned beforehand, because the camera is its first child. It may be called
// again at any time: flags and offset return to their defaults, while GroundTime, xRot and
// addIncrement keep their values.
void Player_Ball::StartInfo() {
    _rigidbody = engine::Ref<engine::Rigidbody>(node().getComponent<engine::Rigidbody>());
    if (_rigidbody) _rigidbody->setMaxAngularVelocity(maxAngular);
    camera = engine::NodeRef(_cameraRoot ? _cameraRoot->child(0) : nullptr);
    IsFreemovingperspective = false;
    IsDown = false;
    cameraStartPos = {0, 3, -4};
    SprintBool = true;
    Open_Ball_Anim = true;
    SpinBool = true;
    IsSkyGame = GameRoot_Taye::Is(GameName::Altrix);
}

engine::render::Camera* Player_Ball::cameraLens() const {
    return camera ? camera->getComponent<engine::render::Camera>() : nullptr;
}

// The fallback of 90 equals the resting field of view that onPhysicsStep eases back to.
float Player_Ball::fieldOfView() const {
    const engine::render::Camera* lens = cameraLens();
    return lens ? lens->fieldOfView : 90.0f;
}

void Player_Ball::setFieldOfView(float degrees) {
    if (engine::render::Camera* lens = cameraLens()) lens->fieldOfView = degrees;
}

// The shell and fire events are sent outside play too; view, camera and model move only while
// isGame is set.
void Player_Ball::onPhysicsStep() {
    if (!_rigidbody) return;
    const float dt = time().deltaTime;
    shellStep(dt);
    const float speed = engine::magnitude(_rigidbody->velocity());
    EventMgr::Instance().Emit(
        EventName::Ball_Anim,
        speed > 5 ? engine::Value(std::string(EventName::Open_Ball_Fire)) : engine::Value());
    if (!Common::isGame) return;

    // The blend grows with speed: at speed 20 and a 0.02 s step it is 0.2, taking the view from 90
    // to 92 degrees. Below 15 it eases back to 90, and at a standstill it stays put.
    if (speed >= 15)
        setFieldOfView(engine::lerp(fieldOfView(), 100.0f, speed * dt * 0.5f));
    else
        setFieldOfView(engine::lerp(fieldOfView(), 90.0f, speed * dt * 0.3f));

    cameraStep(speed, dt);
    lastMagnitude = engine::magnitude(_rigidbody->velocity());
    if (lastMagnitude > 0 && SpinBool) yawAndPitchFollow(lastMagnitude, dt);
    modelStep(lastMagnitude);
}

// Adds up time off the ground and sends the opening event once it passes 0.3 seconds. Clearing the
// flag prevents repeats until it is set again, as StartInfo does.
void Player_Ball::shellStep(float dt) {
    if (!isGround) GroundTime += dt;
    if (GroundTime > 0.3f && Open_Ball_Anim) {
        Open_Ball_Anim = false;
        EventMgr::Instance().Emit(EventName::Ball_Anim, std::string(EventName::Open_Ball_Anim));
    }
}

void Player_Ball::cameraStep(float /*speed*/, float dt) {
    if (!_cameraRoot || !camera) return;
    if (IsFreemovingperspective) {
        if (const auto* input = scene().service<engine::Input>()) {
            const engine::Vec2 pointer = input->pointerPosition();
            // The first held step stores the pointer as its own origin, so the drag starts from
            // zero and the rig does not jump. Later steps turn it 0.1 degrees per unit of pointer
            // travel.
            if (input->pointerHeld() && !IsDown) touchStart = {pointer.x, pointer.y, 0};
            IsDown = input->pointerHeld();
            if (IsDown) {
                _cameraRoot->rotate({0, (pointer.x - touchStart.x) * 0.1f, 0}, true);
                touchStart = {pointer.x, pointer.y, 0};
            }
        }
    }
    // Clamped so that a step longer than 0.1 seconds lands on the target and does not overshoot
    // it.
    const float follow = std::clamp(dt * 10, 0.0f, 1.0f);
    _cameraRoot->setPosition(engine::lerp(_cameraRoot->position(), node().position(), follow));
    camera->setLocalPosition(engine::lerp(camera->localPosition(), cameraStartPos, follow));
}

void Player_Ball::yawAndPitchFollow(float speed, float dt) {
    if (!_cameraRoot || !camera) return;
    Vec3 v = engine::normalized(_rigidbody->velocity());
    Vec3 f = engine::normalized(_cameraRoot->forward());
    v.y = 0;
    f.y = 0;
    angle = engine::angle(v, f);
    // Gives the angle a side. Travel along +X with the view along +Z yields -90, and the minus
    // sign in the rotation below turns that into a positive yaw towards the travel direction.
    if (glm::cross(v, f).y < 0) angle = -angle;
    _cameraRoot->rotate({0, -(cameraRotaSpeed * speed * dt * angle), 0});

    if (IsSkyGame && _followBall) {
        const float p =
            engine::lerpAngle(_cameraRoot->eulerAngles().x, _followBall->localEulerAngles().x, 0.05f);
        const float level = engine::repeatAngle(p);
        // The wrapped pitch must lie within 60 degrees of level: -20 becomes 340 and passes, 75
        // does not. After 1.5 seconds off the ground the rig stops following the model's pitch.
        if ((level < 60 || level > 300) && GroundTime < 1.5f)
            _cameraRoot->setEulerAngles({p, _cameraRoot->eulerAngles().y, 0});
    }
    const Vec3 toBall = node().position() - camera->position();
    if (engine::magnitude(toBall) > 0)
        camera->setRotation(
            engine::slerp(camera->rotation(), engine::lookRotation(engine::normalized(toBall)), 0.05f));
}

// Heading goes on the follow node and rolling on its inner part, so the two rotations do not
// disturb each other. The roll per step stops growing at speed 7.
void Player_Ball::modelStep(float speed) {
    if (_followBall) _followBall->setPosition(node().position());
    if (SprintBool) {
        if (_rigidbody->angularVelocity() != Vec3(0) && _followBall && speed > 0) {
            _followBall->setRotation(
                engine::slerp(_followBall->rotation(),
                              engine::lookRotation(engine::normalized(_rigidbody->velocity())), 0.2f));
            xRot += std::min(speed, 7.0f) * rotSpeed;
            if (_followBall_Son) _followBall_Son->setLocalEulerAngles({xRot, 0, 0});
        }
        return;
    }
    // From here on SprintBool is false: the ball is pushed along the view and five times harder
    // against the rig's up axis, with no steering.
    if (_followBall_Son) _followBall_Son->rotate({100, 0, 0});
    if (_cameraRoot) {
        _rigidbody->addForce(_cameraRoot->forward() * 10000.0f);
        _rigidbody->addForce(_cameraRoot->up() * -50000.0f);
    }
    // The rig's roll can build up because onPhysicsStep skips yawAndPitchFollow, which may set
    // roll to zero, while SpinBool is false.
    if (!SpinBool) {
        if (_cameraRoot) _cameraRoot->rotate({0, 0, -3});
        if (_followBall && _followBall->child(0)) _followBall->child(0)->rotate({0, 0, -3});
    }
}

void Player_Ball::onLateUpdate() {
    if (Common::isGame && SprintBool) steer(time().deltaTime);
}

void Player_Ball::steer(float dt) {
    const auto* input = scene().service<engine::Input>();
    if (!input || !_rigidbody || !_cameraRoot) return;
    const float dx = input->axis("Mouse X");
    const float dy = input->axis("Mouse Y");
    const Vec3 dir = engine::normalized(_cameraRoot->transformDirection({dx, 0, dy}));
    float a = std::clamp(dy, -15.0f, 15.0f);
    float b = std::clamp(dx, -15.0f, 15.0f);

    if (input->touchCount() == 0 || input->touch(0).phase != engine::TouchPhase::Moved) {
        // Without a moving finger the ramp fades by 2 per second, so full strength is gone in half
        // a second; a drag restores it in a tenth.
        addIncrement = std::max(0.0f, addIncrement - 2 * dt);
        return;
    }
    // Dragging back while travel and view agree within 10 degrees brakes: the spin loses a tenth
    // per call and its vertical part is removed.
    if (a < 0 && std::abs(angle) < 10) {
        const Vec3 w = _rigidbody->angularVelocity();
        _rigidbody->setAngularVelocity({0.9f * w.x, 0, 0.9f * w.z});
    }
    const float ramp = std::min(1.0f, addIncrement + 10 * dt);
    addIncrement = ramp;
    a *= ramp;
    b *= ramp * 0.6f;
    // Full strength is kept only for a forward drag that outweighs b: a = 6 with b = 2 stays 6,
    // while a = 6 with b = 8 becomes 3 and a = -6 becomes -3.
    if (!(a > 0 && b < a)) a *= 0.5f;

    // Torque needs ground contact to move the ball, so in the air a horizontal force steers it
    // instead.
    if (!isGround) {
        _rigidbody->addForce({dir.x * forceScale * ramp, 0, dir.z * forceScale * ramp});
        return;
    }
    _rigidbody->addTorque(_cameraRoot->forward() * (b * initial_torque * -1.5f));
    _rigidbody->addTorque(_cameraRoot->right() * (a * initial_torque * 1.5f));
}

}  // namespace game
