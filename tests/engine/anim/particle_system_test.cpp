// Particle systems stepped by the animation system on game time, without any GPU.
#include <gtest/gtest.h>

#include "engine/anim/animation_system.h"
#include "engine/anim/particle_system.h"
#include "engine/render/scene/render_system.h"
#include "engine/scene/scene.h"

namespace engine {
namespace {

class Particles : public testing::Test {
protected:
    void SetUp() override { scene.addService<AnimationSystem>(); }

    // Settings and seed have to be in place before play, because a burst at time 0 appears at
    // once, before any frame has run. The fixed default seed keeps the random lifetimes and
    // directions repeatable.
    ParticleSystem& emitter(const char* name, EmitterSettings settings, std::uint64_t seed = 5) {
        auto& p = scene.createNode(name).addComponent<ParticleSystem>();
        p.settings = std::move(settings);
        p.reseed(seed);
        p.play();
        return p;
    }
    // An emitter whose particles come from a single burst at time 0: the continuous rate is zero,
    // and it ends after 0.2 s without looping.
    static EmitterSettings burst(int count, Vec2 lifetime) {
        EmitterSettings s;
        s.rate = 0;
        s.looping = false;
        s.duration = 0.2f;
        s.bursts = {{0, count}};
        s.lifetime = lifetime;
        return s;
    }
    void run(float seconds, float dt = 1.0f / 60) {
        // Rounding keeps a quotient that falls just short of a whole number from losing a frame:
        // one second at 1/60 gives 60 frames.
        for (int i = 0, n = static_cast<int>(std::round(seconds / dt)); i < n; ++i) scene.frame(dt);
    }

    Scene scene;
};

TEST_F(Particles, BurstCountFallsAsLifetimesEnd) {
    ParticleSystem& p = emitter("Burst", burst(30, {0.5f, 1.0f}));
    EXPECT_EQ(p.particleCount(), 30);
    // The shortest lifetime is 0.5 s, so at 0.25 s all 30 particles must still be there.
    run(0.25f);
    const int early = p.particleCount();
    EXPECT_EQ(early, 30);
    int previous = early;
    for (int i = 0; i < 30; ++i) {  // 0.25 s → 0.75 s
        scene.frame(1.0f / 60);
        EXPECT_LE(p.particleCount(), previous);
        previous = p.particleCount();
    }
    EXPECT_LT(p.particleCount(), early);
    EXPECT_GT(p.particleCount(), 0);
    // Brings the time to about 1.05 s, past the longest lifetime of 1 s. The emitter itself ended
    // at 0.2 s, so nothing keeps the system alive.
    run(0.3f);
    EXPECT_EQ(p.particleCount(), 0);
    EXPECT_FALSE(p.isAlive());
}

TEST_F(Particles, ContinuousRateAndLoopingBurstsOnGameTime) {
    EmitterSettings rate;
    rate.rate = 50;
    // Lifetimes of 10 s outlast the test, so the counts show emission alone.
    rate.lifetime = {10, 10};
    ParticleSystem& continuous = emitter("Rate", rate);
    EmitterSettings loop = burst(5, {10, 10});
    loop.looping = true;
    // The duration is the loop's period, which repeats the burst every second.
    loop.duration = 1;
    ParticleSystem& looping = emitter("Loop", loop);

    run(1.0f);
    // One second at 50 per second; the margin of one allows for rounding at the frame edges.
    EXPECT_NEAR(continuous.particleCount(), 50, 1);
    run(1.5f);
    EXPECT_EQ(looping.particleCount(), 15);  // bursts at 0, 1 and 2 s
    // A paused game (time scale 0) freezes them.
    const int before = continuous.particleCount();
    scene.setTimeScale(0);
    run(1.0f);
    EXPECT_EQ(continuous.particleCount(), before);
}

TEST_F(Particles, StopEmitAndTheParticleCap) {
    EmitterSettings s;
    s.rate = 100;
    s.lifetime = {10, 10};
    s.maxParticles = 40;
    ParticleSystem& p = emitter("Capped", s);
    // A rate of 100 would give 100 particles in this second, but the cap holds them at 40.
    run(1.0f);
    EXPECT_EQ(p.particleCount(), 40);
    p.stop();
    p.clear();
    // Half a second would add about 50 particles if the stopped emitter were still running.
    run(0.5f);
    EXPECT_EQ(p.particleCount(), 0);
    // An explicit emit works even on a stopped system, and stop(true) then removes the living
    // particles as well.
    p.emit(7);
    EXPECT_EQ(p.particleCount(), 7);
    p.stop(true);
    EXPECT_EQ(p.particleCount(), 0);
}

TEST_F(Particles, SameSeedSameParticlesAndDisabledNodesStop) {
    EmitterSettings s = burst(20, {0.5f, 2.0f});
    s.shape = EmitterShape::Sphere;
    s.speed = {1, 4};
    ParticleSystem& a = emitter("A", s, 11);
    ParticleSystem& b = emitter("B", s, 11);
    ParticleSystem& c = emitter("C", s, 12);
    run(0.5f);
    // Equal counts are asserted first, so the loop can index both lists with the same range.
    ASSERT_EQ(a.particleCount(), b.particleCount());
    for (int i = 0; i < a.particleCount(); ++i)
        EXPECT_EQ(a.particles()[i].position, b.particles()[i].position);
    EXPECT_NE(a.particles()[0].position, c.particles()[0].position);

    // Deactivating the node removes its particles at once, without waiting for a frame.
    c.node().setActive(false);
    EXPECT_EQ(c.particleCount(), 0);
    run(0.5f);
    EXPECT_FALSE(c.isPlaying());
}

TEST_F(Particles, GravityColourAndSizeOverLife) {
    // One particle with no speed and a point shape, so that gravity is the only thing that moves
    // it.
    EmitterSettings s = burst(1, {2, 2});
    s.shape = EmitterShape::Point;
    s.speed = {0, 0};
    s.gravity = 1;
    s.size = {1, 1};
    s.sizeOverLife = {1, 0};
    s.startColour = {1, 0, 0, 1};
    s.endColour = {0, 0, 1, 0};
    ParticleSystem& p = emitter("Falling", s);
    // The small step keeps the stepped fall close to the exact ½·g·t², which is about 4.905 after
    // one second.
    run(1.0f, 0.001f);
    ASSERT_EQ(p.particleCount(), 1);
    EXPECT_NEAR(p.particles()[0].position.y, -0.5f * 9.81f, 0.02f);
    std::vector<ParticleSystem::Shown> drawn;
    p.appendShown(drawn);
    ASSERT_EQ(drawn.size(), 1u);
    // One second is half of the two-second life, so size goes from 1 to 0.5, and red, blue and
    // alpha each stand midway between their start and end values.
    EXPECT_NEAR(drawn[0].size, 0.5f, 1e-3);
    EXPECT_NEAR(drawn[0].colour.r, 0.5f, 1e-3);
    EXPECT_NEAR(drawn[0].colour.b, 0.5f, 1e-3);
    EXPECT_NEAR(drawn[0].colour.a, 0.5f, 1e-3);
}

}  // namespace
}  // namespace engine
