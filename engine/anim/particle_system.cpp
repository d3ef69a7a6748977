/*
 * Emits, ages and hands out particles. play starts the timeline; each simulate then moves the
 * living, removes the expired and emits what the bursts and the rate ask for, through emit and
 * spawn. spawn takes its place and direction from emissionPoint, and appendShown turns the live
 * particles into what is drawn. Births draw from random_ in a fixed order that is part of a seed's
 * result: one draw more or fewer shifts those that follow.
 */
#include "engine/anim/particle_system.h"

#include <algorithm>

#include "engine/anim/animation_system.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace engine {
namespace {

constexpr float kGravity = 9.81f;

float between(Random& random, Vec2 range) {
    return range.x <= range.y ? random.range(range.x, range.y) : random.range(range.y, range.x);
}

// A uniformly distributed direction.
Vec3 randomDirection(Random& random) {
    // Slices of a sphere with equal height have equal area, so an even z and an even angle spread
    // the directions evenly instead of crowding the poles.
    const float z = random.range(-1.0f, 1.0f);
    const float a = random.range(0.0f, 2.0f * kPi);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

}  // namespace

void ParticleSystem::onCreate() {
    // The seed is read here; a later change to settings.seed does not touch random_, which reseed
    // sets.
    random_.seed(settings.seed != 0 ? settings.seed
                                    : static_cast<std::uint64_t>(
                                          Random::shared().range(1, std::numeric_limits<int>::max())));
}

void ParticleSystem::onEnable() {
    if (auto* system = scene().service<AnimationSystem>()) system->add(*this);
    if (settings.playOnAwake) play();
}

void ParticleSystem::onDisable() {
    if (auto* system = scene().service<AnimationSystem>()) system->remove(*this);
    playing_ = false;
    particles_.clear();
}

void ParticleSystem::play() {
    playing_ = true;
    timeline_ = 0;
    emitDebt_ = 0;
    // Bursts at time 0 go off at once, so a burst effect shown this frame is seen this frame.
    for (const ParticleBurst& burst : settings.bursts)
        if (burst.time <= 0) emit(burst.count);
}

void ParticleSystem::stop(bool clearParticles) {
    playing_ = false;
    if (clearParticles) particles_.clear();
}

void ParticleSystem::emit(int count) {
    // At the cap the rest of the count is dropped, not kept for later.
    for (int i = 0; i < count && particleCount() < settings.maxParticles; ++i) spawn();
}

Vec3 ParticleSystem::emissionPoint(Vec3& direction) {
    const EmitterSettings& s = settings;
    switch (s.shape) {
        case EmitterShape::Point:
            direction = randomDirection(random_);
            return Vec3(0);
        case EmitterShape::Sphere:
            direction = randomDirection(random_);
            // The cube root keeps the density even through the volume: a draw of 0.125 lands at
            // half the radius, which encloses an eighth of the sphere.
            return direction * (s.radius * std::cbrt(random_.value()));
        case EmitterShape::Hemisphere: {
            direction = randomDirection(random_);
            direction.y = std::abs(direction.y);
            return direction * (s.radius * std::cbrt(random_.value()));
        }
        case EmitterShape::Cone: {
            // A point on the base disc; the direction leans out with the distance from the axis.
            const float a = random_.range(0.0f, 2.0f * kPi);
            // The square root spreads points evenly over the disc. For an angle of 25, the rim (r
            // = 1) leans 25 degrees and r = 0.5 about 13; the clamp keeps tan away from its pole
            // at 90.
            const float r = std::sqrt(random_.value());
            const Vec3 radial{std::cos(a), 0.0f, std::sin(a)};
            const float lean = std::tan(std::clamp(s.angle, 0.0f, 89.0f) * kDeg2Rad) * r;
            direction = glm::normalize(Vec3(0, 1, 0) + radial * lean);
            return radial * (r * s.radius);
        }
        case EmitterShape::Box:
            direction = {0, 1, 0};
            return {random_.range(-0.5f, 0.5f) * s.boxSize.x, random_.range(-0.5f, 0.5f) * s.boxSize.y,
                    random_.range(-0.5f, 0.5f) * s.boxSize.z};
    }
    direction = {0, 1, 0};
    return Vec3(0);
}

void ParticleSystem::spawn() {
    Vec3 direction{0, 1, 0};
    Vec3 local = emissionPoint(direction);
    Live p;
    // Kept above 0, since simulate and appendShown divide by it.
    p.lifetime = std::max(between(random_, settings.lifetime), 1e-3f);
    p.size = std::max(between(random_, settings.size), 0.0f);
    const Vec3 velocity = direction * between(random_, settings.speed);
    if (settings.worldSpace) {
        // Takes the node's transform once, at birth; in local space appendShown applies the node's
        // matrix at each call instead.
        const Node& n = node();
        p.position = n.transformPoint(local);
        p.velocity = n.rotation() * (velocity * n.lossyScale());
    } else {
        p.position = local;
        p.velocity = velocity;
    }
    particles_.push_back(p);
}

void ParticleSystem::simulate(float dt) {
    if (dt <= 0) return;
    // Age and move the living first: what is born this step starts at age 0.
    const Vec3 gravity{0, -kGravity * settings.gravity, 0};
    // Local particles are turned by the node when shown, so gravity is turned the other way here
    // to still point down in the world.
    const Vec3 pull = settings.worldSpace ? gravity : glm::inverse(node().rotation()) * gravity;
    for (Live& p : particles_) {
        p.age += dt;
        const float t = clamp01(p.age / p.lifetime);
        const float speedFactor = lerpUnclamped(settings.speedOverLife.x, settings.speedOverLife.y, t);
        // Kept apart from velocity so the speed curve does not scale what gravity has added.
        p.fall += pull * dt;
        p.position += (p.velocity * speedFactor + p.fall) * dt;
    }
    std::erase_if(particles_, [](const Live& p) { return p.age >= p.lifetime; });

    if (!playing_) return;
    const float before = timeline_;
    timeline_ += dt;
    // Time 0 is outside this window because play has already fired it.
    for (const ParticleBurst& burst : settings.bursts)
        if (burst.time > before && burst.time <= timeline_) emit(burst.count);
    // Whole particles are emitted and the fraction carries over: at rate 10 and dt 0.25, 2.5 gives
    // 2 now, and 0.5 + 2.5 gives 3 on the next step.
    emitDebt_ += settings.rate * dt;
    const int due = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(due);
    emit(due);
    if (timeline_ >= settings.duration) {
        if (!settings.looping) {
            playing_ = false;
            return;
        }
        // The next cycle: bursts at its start go off now.
        timeline_ = std::fmod(timeline_, std::max(settings.duration, 1e-3f));
        // With duration 5, a timeline of 5.1 has wrapped to 0.1; bursts up to 0.1 must go off
        // here, as the next step's window starts after it.
        for (const ParticleBurst& burst : settings.bursts)
            if (burst.time <= timeline_) emit(burst.count);
    }
}

// Appends without clearing, so several systems can fill one list.
void ParticleSystem::appendShown(std::vector<Shown>& out) const {
    const Mat4 toWorld = settings.worldSpace ? Mat4(1) : node().localToWorldMatrix();
    for (const Live& p : particles_) {
        const float t = clamp01(p.age / p.lifetime);
        Shown drawn;
        drawn.position = settings.worldSpace ? p.position : Vec3(toWorld * Vec4(p.position, 1.0f));
        drawn.size = p.size * lerpUnclamped(settings.sizeOverLife.x, settings.sizeOverLife.y, t);
        drawn.colour = glm::mix(settings.startColour, settings.endColour, t);
        out.push_back(drawn);
    }
}

std::optional<EmitterShape> parseEmitterShape(const std::string& name) {
    if (name == "point") return EmitterShape::Point;
    if (name == "sphere") return EmitterShape::Sphere;
    if (name == "hemisphere") return EmitterShape::Hemisphere;
    if (name == "cone") return EmitterShape::Cone;
    if (name == "box") return EmitterShape::Box;
    return std::nullopt;
}

}  // namespace engine
