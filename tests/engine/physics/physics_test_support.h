#pragma once
// A real scene with a physics world, and the small components the tests hang on nodes.
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene.h"

namespace engine::testing {

// Records every trigger and contact callback its node receives.
class EventLog : public Component {
public:
    struct Entry {
        std::string kind;   // "enter", "stay", "exit", "begin", "stay", "end"
        std::string other;  // the other node's name
        Contact contact;
        int64_t step;
    };
    std::vector<Entry> entries;

    std::vector<std::string> kinds() const;
    int count(const std::string& kind) const;

    void onTriggerEnter(const Contact& c) override { add("enter", c); }
    void onTriggerStay(const Contact& c) override { add("stay", c); }
    void onTriggerExit(const Contact& c) override { add("exit", c); }
    void onContactBegin(const Contact& c) override { add("begin", c); }
    void onContactStay(const Contact& c) override { add("stay", c); }
    void onContactEnd(const Contact& c) override { add("end", c); }
    // Runs after an entry is recorded (a test's reaction to a callback).
    std::function<void(const Entry&)> react;

private:
    void add(const std::string& kind, const Contact& c);
};

// Runs a function in every physics-step hook of its node.
class StepHook : public Component {
public:
    explicit StepHook(std::function<void()> fn) : fn_(std::move(fn)) {}
    void onPhysicsStep() override { fn_(); }

private:
    std::function<void()> fn_;
};

// Runs a function every frame (code that moves nodes outside the physics steps, like a tween).
class FrameHook : public Component {
public:
    explicit FrameHook(std::function<void()> fn) : fn_(std::move(fn)) {}
    void onUpdate() override { fn_(); }

private:
    std::function<void()> fn_;
};

struct PhysicsScene {
    Scene scene;
    PhysicsWorld& world = scene.addService<PhysicsWorld>();

    // A static box collider; `position` is its centre.
    Node& box(const std::string& name, Vec3 position, Vec3 size, Node* parent = nullptr);
    // A dynamic ball.
    Node& ball(const std::string& name, Vec3 position, float radius, float mass = 1);
    Rigidbody& body(Node& node) { return *node.getComponent<Rigidbody>(); }
    // Frames of 1/60 s for this much game time.
    void run(float seconds);
    // Frames of exactly one physics step each.
    void steps(int count);
    int64_t stepCount() const { return scene.time().physicsStepCount; }
};

}  // namespace engine::testing
