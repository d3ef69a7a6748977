/*
 * Registers the particle system and the animator with a component registry, each property under
 * its name. Setters write straight into the component, and a few of the particle ones clamp values
 * the simulation could not work with. The Traits specialisation reads burst lists and stands
 * before the setter that names that type, as a specialisation must be declared before its first
 * use.
 */
#include "engine/anim/register.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/base/log.h"
#include "engine/scene/registry.h"

namespace engine::fields {

// Bursts of a particle system: [[time, count], ...].
template <>
struct Traits<std::vector<ParticleBurst>> {
    static constexpr const char* kind = "list of [time, count]";
    static std::optional<std::vector<ParticleBurst>> from(const Json& j) {
        // One bad entry refuses the whole list, so no partial set of bursts gets through.
        if (!j.is_array()) return std::nullopt;
        std::vector<ParticleBurst> bursts;
        for (const Json& b : j) {
            auto pair = toVec2(b);
            if (!pair || pair->y < 0) return std::nullopt;
            // The count loses its fraction: [0.5, 12.9] is 12 particles at 0.5 seconds.
            bursts.push_back({pair->x, static_cast<int>(pair->y)});
        }
        return bursts;
    }
};

}  // namespace engine::fields

namespace engine {
namespace {

void registerParticleSystem(ComponentRegistry& registry) {
    using P = ParticleSystem;
    // The floor on duration keeps the timeline from wrapping at 0, and rate and maxParticles stop
    // at 0. A negative seed becomes 0, which makes onCreate draw one; a seed has to be set before
    // onCreate to count.
    registry.add<P>("ParticleSystem")
        .setter<float>("duration", [](P& p, float v) { p.settings.duration = std::max(v, 1e-3f); })
        .setter<bool>("looping", [](P& p, bool v) { p.settings.looping = v; })
        .setter<bool>("playOnAwake", [](P& p, bool v) { p.settings.playOnAwake = v; })
        .setter<float>("rate", [](P& p, float v) { p.settings.rate = std::max(v, 0.0f); })
        .setter<std::vector<ParticleBurst>>(
            "bursts", [](P& p, std::vector<ParticleBurst> v) { p.settings.bursts = std::move(v); })
        .setter<int>("maxParticles", [](P& p, int v) { p.settings.maxParticles = std::max(v, 0); })
        .setter<Vec2>("lifetime", [](P& p, Vec2 v) { p.settings.lifetime = v; })
        .setter<Vec2>("speed", [](P& p, Vec2 v) { p.settings.speed = v; })
        .setter<Vec2>("size", [](P& p, Vec2 v) { p.settings.size = v; })
        .setter<Vec4>("startColour", [](P& p, Vec4 v) { p.settings.startColour = v; })
        .setter<Vec4>("endColour", [](P& p, Vec4 v) { p.settings.endColour = v; })
        .setter<Vec2>("sizeOverLife", [](P& p, Vec2 v) { p.settings.sizeOverLife = v; })
        .setter<Vec2>("speedOverLife", [](P& p, Vec2 v) { p.settings.speedOverLife = v; })
        .setter<float>("gravity", [](P& p, float v) { p.settings.gravity = v; })
        .setter<std::string>("shape",
                             [](P& p, std::string v) {
                                 // An unknown name is logged and the shape set before stays.
                                 if (auto s = parseEmitterShape(v))
                                     p.settings.shape = *s;
                                 else
                                     log::error(p.node().name() + ": unknown shape " + v +
                                                " (point, sphere, hemisphere, cone or box)");
                             })
        .setter<float>("radius", [](P& p, float v) { p.settings.radius = v; })
        .setter<float>("angle", [](P& p, float v) { p.settings.angle = v; })
        .setter<Vec3>("boxSize", [](P& p, Vec3 v) { p.settings.boxSize = v; })
        .setter<bool>("worldSpace", [](P& p, bool v) { p.settings.worldSpace = v; })
        .setter<bool>("additive", [](P& p, bool v) { p.settings.additive = v; })
        .setter<int>("seed",
                     [](P& p, int v) { p.settings.seed = static_cast<std::uint64_t>(std::max(v, 0)); });
}

}  // namespace

void registerAnimationComponents(ComponentRegistry& registry) {
    registerParticleSystem(registry);
    // loadController reaches the resources through the node's scene, so the node must be in one
    // when this runs. Its result is dropped, as a malformed controller is logged on the way. A
    // controller's own transition writes the same member as the field below, so whichever is
    // applied last holds.
    registry.add<Animator>("Animator")
        .setter<std::string>("controller", [](Animator& a, std::string path) { a.loadController(path); })
        .field("speed", &Animator::speed)
        .field("transition", &Animator::transition);
}

}  // namespace engine
