#pragma once
// The behaviour on the physics ball: finger drags become torque on the ground and force in the
// air; the camera rig follows the ball (position, yaw toward the direction of travel, pitch with
// the slope, field of view widening with speed); the visual ball is glued to the body and spins
// with it; shell animation events, rolling and impact sounds; finish, kill volume and shattering
// hazards. It is the only sender of "gameWin" and the main sender of "ballDie".
#include <cstdint>
#include <string>

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/handles.h"
#include "engine/scene/value.h"

namespace engine {
class Rigidbody;
namespace render {
class Camera;
}
}  // namespace engine

namespace game {

class Player_Ball : public engine::Component {
public:
    using Vec3 = engine::Vec3;

    float forceScale = 3000;
    float cameraRotaSpeed = 0.2f;
    float maxAngular = 50;
    float initial_torque = 1000;
    bool isGround = true;
    float GroundTime = 0;
    float hitVelocity = 5;
    float rotSpeed = 3;
    float xRot = 0;
    engine::NodeRef _followBall;
    engine::NodeRef _followBall_Son;
    engine::NodeRef _cameraRoot;
    engine::NodeRef camera;
    Vec3 cameraStartPos{0, 3, -4};
    engine::Ref<engine::Rigidbody> _rigidbody;
    float lastMagnitude = 0;
    engine::NodeRef Pipe_Collision;
    bool SpinBool = true;
    bool IsFreemovingperspective = false;
    bool SprintBool = true;
    bool Open_Ball_Anim = true;
    bool IsDown = false;
    Vec3 touchStart{0};
    bool IsSkyGame = false;
    Vec3 vector3{0};
    float angle = 0;
    float addIncrement = 0;
    int32_t audioPipeIndex = 0;
    int32_t audioGroundIndex = 0;
    bool isPlayPipe = false;
    bool isPlayGround = false;

    // (Re)initialises the controller: after it is added and after every skin change.
    void StartInfo();
    // Form change at a form changer: `type` is a ball-form name, `pos` the changer's position.
    void gameUpdateBall(const std::string& type, Vec3 pos);
    // Shows the pipe spark effect at `pos`.
    void PlayParticle(Vec3 pos);

    // The camera's field of view (90 when the rig has no camera yet).
    float fieldOfView() const;
    void setFieldOfView(float degrees);

    void onPhysicsStep() override;
    void onLateUpdate() override;
    void onTriggerEnter(const engine::Contact& contact) override;
    void onContactBegin(const engine::Contact& contact) override;
    void onContactStay(const engine::Contact& contact) override;
    void onContactEnd(const engine::Contact& contact) override;

private:
    void shellStep(float dt);
    void cameraStep(float speed, float dt);
    void yawAndPitchFollow(float speed, float dt);
    void modelStep(float speed);
    void steer(float dt);
    void reachFinish();
    void die(const engine::Value& udata);
    void stopLoop(int32_t& slot, bool& playing);
    void markMilestone(const std::string& triggerName);
    engine::render::Camera* cameraLens() const;
};

}  // namespace game
