/*
 * Builds nodes with colliders and bodies for the physics tests and advances their scene by frames
 * of fixed length. EventLog's callbacks all go through add(), which stores an entry before the
 * test's reaction sees it.
 */
#include "physics_test_support.h"

#include <algorithm>
#include <cmath>

namespace engine::testing {

std::vector<std::string> EventLog::kinds() const {
    std::vector<std::string> out;
    for (const auto& e : entries) out.push_back(e.kind);
    return out;
}

int EventLog::count(const std::string& kind) const {
    return static_cast<int>(
        std::count_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.kind == kind; }));
}

void EventLog::add(const std::string& kind, const Contact& c) {
    // The name is copied, so the entry can be read after the other node is gone; a contact without
    // a node gives an empty name.
    entries.push_back({kind, c.other ? c.other->name() : "", c, time().physicsStepCount});
    if (react) react(entries.back());
}

Node& PhysicsScene::box(const std::string& name, Vec3 position, Vec3 size, Node* parent) {
    Node& node = scene.createNode(name, parent);
    node.setPosition(position);
    node.addComponent<BoxCollider>().setSize(size);
    return node;
}

Node& PhysicsScene::ball(const std::string& name, Vec3 position, float radius, float mass) {
    Node& node = scene.createNode(name);
    node.setPosition(position);
    node.addComponent<SphereCollider>().setRadius(radius);
    node.addComponent<Rigidbody>().setMass(mass);
    return node;
}

void PhysicsScene::run(float seconds) {
    // Rounding keeps a product just under a whole number from losing a frame; 0.5 s gives 30
    // frames.
    const int frames = static_cast<int>(std::lround(seconds * 60));
    for (int i = 0; i < frames; ++i) scene.frame(1.0f / 60);
}

void PhysicsScene::steps(int count) {
    for (int i = 0; i < count; ++i) scene.frame(PhysicsWorld::kStep);
}

}  // namespace engine::testing
