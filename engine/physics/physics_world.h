#pragma once
// The physics world: a Bullet world stepped by the engine loop, added to a scene as a service:
// `scene.addService<engine::PhysicsWorld>()`. Each fixed step, after the physics-step hooks, it
//   1. takes colliders and bodies from their nodes (new, moved, resized, teleported),
//   2. advances Bullet by exactly 0.02 s with gravity (0, -9.81, 0),
//   3. writes the poses of moving bodies back to their nodes,
//   4. delivers trigger enter/stay/exit and contact begin/stay/end to both sides.
// Components enabled before the world existed join at its first step.
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/system.h"

class btDynamicsWorld;

namespace engine {

class Collider;
class ContactTracker;
class Node;
class Rigidbody;
struct PhysicsObject;
struct PairTouch;
struct WorldPose;

struct RaycastHit {
    Node* node = nullptr;  // the collider's node
    Collider* collider = nullptr;
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;
};

class PhysicsWorld : public System {
public:
    static constexpr float kStep = 0.02f;

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vec3 gravity() const { return gravity_; }
    void setGravity(Vec3 gravity);

    // The closest solid collider (and trigger, when asked) along the ray. Poses are those of the
    // last step; colliders added since are included.
    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction,
                                      float maxDistance = std::numeric_limits<float>::infinity(),
                                      bool includeTriggers = false);

    // Colliders in the world, in the order they joined (for debug views and tools).
    const std::vector<Collider*>& colliders() const { return colliders_; }

    void physicsStep(Scene& scene) override;
    void shutdown(Scene& scene) override;

private:
    friend class Collider;
    friend class Rigidbody;
    struct Bullet;

    // Component notifications.
    void attach(Collider& collider);
    void detach(Collider& collider);
    void attach(Rigidbody& body);
    void detach(Rigidbody& body);
    void shapeChanged(Collider& collider);
    void triggerChanged(Collider& collider);
    void bodyChanged(Rigidbody& body);
    void modeChanged(Rigidbody& body);

    // Placement of colliders into Bullet objects.
    void joinRunningComponents(Node& node);
    void queue(Collider& collider);
    void placePending();
    void place(Collider& collider);
    void unplace(Collider& collider);
    Rigidbody* ownerOf(const Collider& collider) const;
    void releaseAll();

    // Bullet objects.
    PhysicsObject& addObject(std::unique_ptr<PhysicsObject> object);
    void removeObject(PhysicsObject& object);
    void addToBullet(PhysicsObject& object);
    void removeFromBullet(PhysicsObject& object);
    void rebuildBody(PhysicsObject& object);
    void rebuildSingle(PhysicsObject& object);
    void applyBodySettings(PhysicsObject& object);

    // The step.
    void synchronise(PhysicsObject& object);
    bool bodyShapeOutdated(const PhysicsObject& object, const WorldPose& now) const;
    static void kinematicTick(btDynamicsWorld* world, float step);
    void beforeStep();
    void forgetTriggerPoints();
    void afterStep();
    std::vector<PairTouch> touches() const;

    std::unique_ptr<Bullet> bullet_;
    std::unique_ptr<ContactTracker> contacts_;
    std::vector<std::unique_ptr<PhysicsObject>> objects_;
    std::vector<Collider*> colliders_;
    std::vector<Collider*> pending_;
    Vec3 gravity_{0, -9.81f, 0};
    uint64_t nextSerial_ = 1;
    bool joined_ = false;
};

}  // namespace engine
