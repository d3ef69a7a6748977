#pragma once
// Rigidbody: puts a node (and the colliders in its subtree) under physics. Properties can be set
// at any time; while the node is out of the world its velocity is kept for its return.
//
// Force modes, as changes of velocity v (dt = the 0.02 s step, m = mass, I = inertia):
//   Force          continuous: v += F * dt / m at the next step (torque: w += I^-1 * T * dt)
//   Acceleration   continuous, mass ignored: v += F * dt
//   Impulse        at once: v += F / m
//   VelocityChange at once: v += F
// Drag: before every step v *= 1 / (1 + drag * dt), and the same for spin with angularDrag.
#include "engine/base/math.h"
#include "engine/scene/component.h"

class btRigidBody;

namespace engine {

class PhysicsWorld;
struct PhysicsObject;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void setMass(float mass);
    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on);
    // A kinematic body follows its node and pushes others. Switching either way stops it.
    bool isKinematic() const { return isKinematic_; }
    void setIsKinematic(bool on);
    // Spin is clamped to this many radians per second after every step.
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void setMaxAngularVelocity(float radiansPerSecond);
    // Continuous collision detection: fast bodies do not pass through thin walls.
    bool continuous() const { return continuous_; }
    void setContinuous(bool on);
    bool freezeRotation() const { return freezeRotation_; }
    void setFreezeRotation(bool on);

    Vec3 velocity() const;
    void setVelocity(Vec3 velocity);
    // Radians per second about each world axis.
    Vec3 angularVelocity() const;
    void setAngularVelocity(Vec3 radiansPerSecond);

    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    // The force is given in the node's local axes.
    void addRelativeForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void addRelativeTorque(Vec3 torque, ForceMode mode = ForceMode::Force);

    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;

    bool simulated() const { return body_ != nullptr && !isKinematic_; }

    PhysicsWorld* world_ = nullptr;
    PhysicsObject* object_ = nullptr;
    btRigidBody* body_ = nullptr;  // owned by the world while attached
    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool continuous_ = true;
    bool freezeRotation_ = false;
    float maxAngularVelocity_ = 7;
    // Velocity while outside the world (and what it resumes with).
    Vec3 velocity_{0};
    Vec3 angularVelocity_{0};
    // Continuous torques until the next step. The world turns them into spin before Bullet's
    // solver runs, because Bullet's friction ignores torque applied within the step, and a
    // ball under constant torque would then keep slipping by one step's worth of spin.
    Vec3 torque_{0};
    Vec3 angularAcceleration_{0};
};

}  // namespace engine
