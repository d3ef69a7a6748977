// One physics step of a course-sized world (budget: median 0.15 ms on one core): 300 static
// boxes, 30 platforms moved by code, 20 trigger zones, the ball rolling along the course at
// 6 m/s and 10 loose bodies. Reports the median and 99th percentile of single steps.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/physics_world.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene.h"

namespace {

using namespace engine;

// Owns one scene and its physics world. The constructor leaves the course settled, so a caller
// only has to call step().
class Course {
public:
    Course() {
        // The course: 150 floor tiles in two lanes, side walls along it.
        for (int i = 0; i < 75; ++i)
            for (int lane = 0; lane < 2; ++lane)
                addBox(nullptr, {i * 2.0f, -0.1f, lane * 2.0f - 1}, {2, 0.2f, 2});
        for (int i = 0; i < 75; ++i)
            for (int side = 0; side < 2; ++side)
                addBox(nullptr, {i * 2.0f, 0.5f, side * 5.0f - 2.5f}, {2, 1, 0.2f});
        // Platforms beside the course, moved every step.
        for (int i = 0; i < 30; ++i) {
            Node& p = scene_.createNode("Mover" + std::to_string(i));
            p.setPosition({i * 5.0f, 0, 6});
            p.addComponent<BoxCollider>().setSize({3, 0.5f, 3});
            movers_.push_back(&p);
        }
        for (int i = 0; i < 20; ++i) {
            Node& zone = scene_.createNode("Zone" + std::to_string(i));
            zone.setPosition({i * 7.5f + 3, 1, 0});
            auto& box = zone.addComponent<BoxCollider>();
            box.setSize({2, 2, 4});
            box.setIsTrigger(true);
        }
        // A crate starts 0.1 above the floor and drops onto it. It spans z 0.4 to 1.2, so the
        // ball, reaching z 0.55 from its line at z = 0, clips it. restartBall() leaves crates
        // where earlier passes pushed them.
        for (int i = 0; i < 10; ++i) {
            Node& loose = scene_.createNode("Crate" + std::to_string(i));
            loose.setPosition({20.0f + i * 12, 0.5f, 0.8f});
            loose.addComponent<BoxCollider>().setSize({0.8f, 0.8f, 0.8f});
            loose.addComponent<Rigidbody>().setMass(5);
        }
        ball_ = &scene_.createNode("Ball_Rg");
        ball_->addComponent<SphereCollider>().setRadius(0.55f);
        auto& body = ball_->addComponent<Rigidbody>();
        body.setMass(200);
        body.setMaxAngularVelocity(50);
        // Must follow the addition of the Rigidbody, which restartBall() fetches from the node.
        restartBall();
        // Let everything settle.
        for (int i = 0; i < 50; ++i) step();
    }

    void step() {
        ++steps_;
        const float t = static_cast<float>(steps_) * PhysicsWorld::kStep;
        // Positions come from the step count, so rounding errors do not build up. Neighbours are
        // one radian out of phase: their centres stay at least 5 - 4 * sin(0.5), about 3.08,
        // apart, so the 3 wide platforms never touch.
        for (size_t i = 0; i < movers_.size(); ++i)
            movers_[i]->setPosition(
                {i * 5.0f + 2 * std::sin(t + static_cast<float>(i)), std::sin(t * 0.7f), 6});
        // The last floor tiles end at x = 149, so the ball goes back to the start before it runs
        // out of course. The height test catches one that left the floor.
        if (ball_->position().x > 140 || ball_->position().y < -5) restartBall();
        world_.physicsStep(scene_);
    }

private:
    void addBox(Node* parent, Vec3 position, Vec3 size) {
        Node& n = scene_.createNode("Box", parent);
        n.setPosition(position);
        n.addComponent<BoxCollider>().setSize(size);
    }
    void restartBall() {
        ball_->setPosition({1, 0.55f, 0});
        auto& body = *ball_->getComponent<Rigidbody>();
        body.setVelocity({6, 0, 0});
        // Rolling without slipping: 6 / 0.55 is about 10.9 rad/s, negative about z for travel
        // along +x, and well under the limit of 50.
        body.setAngularVelocity({0, 0, -6 / 0.55f});
    }

    Scene scene_;
    // Initialised from scene_, which must therefore stay declared above it.
    PhysicsWorld& world_ = scene_.addService<PhysicsWorld>();
    std::vector<Node*> movers_;
    Node* ball_ = nullptr;
    int64_t steps_ = 0;
};

void BM_CourseStep(benchmark::State& state) {
    Course course;
    std::vector<double> micros;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        course.step();
        // The elapsed time is computed before push_back runs, so growth of the vector is not part
        // of a sample.
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(micros.begin(), micros.end());
    // With 1000 samples these read the sorted entries 500 and 990.
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
}
BENCHMARK(BM_CourseStep)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
