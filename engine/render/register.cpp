/*
 * Registers the render components with the names, value types and setters through which their
 * fields are filled. Plain members are bound directly with field; setter is used where a value
 * sits in a nested struct or has to be converted, clamped or parsed. Text that names no known
 * choice is logged through unknown and leaves the member as it was. registerRenderComponents is
 * the entry point and runs the helpers in turn.
 */
#include "engine/render/register.h"

#include "engine/base/log.h"
#include "engine/render/animator.h"
#include "engine/render/lighting.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/scene_camera.h"
#include "engine/scene/registry.h"

namespace engine::fields {

// Bursts of a particle system: [[time, count], ...].
template <>
struct Traits<std::vector<render::ParticleBurst>> {
    static constexpr const char* kind = "list of [time, count]";
    // Converts the list as a whole: one entry that is not a pair, or has a negative count, rejects
    // everything instead of leaving a partial list. Counts lose their fraction, so [0.5, 12.9]
    // becomes 12 particles at 0.5. An empty array is valid and gives no bursts.
    static std::optional<std::vector<render::ParticleBurst>> from(const Json& j) {
        if (!j.is_array()) return std::nullopt;
        std::vector<render::ParticleBurst> bursts;
        for (const Json& b : j) {
            auto pair = toVec2(b);
            if (!pair || pair->y < 0) return std::nullopt;
            bursts.push_back({pair->x, static_cast<int>(pair->y)});
        }
        return bursts;
    }
};

}  // namespace engine::fields

namespace engine::render {
namespace {

// Only reports, naming the node so the faulty component can be found; keeping the old value is up
// to the caller. It takes any component whose node() has a name().
template <class T>
void unknown(T& c, const std::string& field, const std::string& value, const char* allowed) {
    log::error(c.node().name() + ": unknown " + field + " " + value + " (" + allowed + ")");
}

// Most values go into the nested shape or material, which is why setters are used. Assigning
// radius, segments and the other optional shape parameters marks them as set, so they enter the
// shape's key and replace the defaults in buildPrimitive.
void registerMeshRenderer(ComponentRegistry& registry) {
    using M = MeshRenderer;
    // The fourth component of emission is a strength: {1, 0.5, 0, 2} is stored as {2, 1, 0}.
    // Setting alpha also rewrites the transparent flag, so if both are given the one applied last
    // decides. Setting colour changes its alpha but leaves that flag alone.
    registry.add<M>("MeshRenderer")
        .setter<std::string>("mesh", [](M& m, std::string v) { m.shape.mesh = std::move(v); })
        .setter<Vec3>("size", [](M& m, Vec3 v) { m.shape.size = v; })
        .setter<Vec2>("planeSize", [](M& m, Vec2 v) { m.shape.planeSize = v; })
        .setter<float>("radius", [](M& m, float v) { m.shape.radius = v; })
        .setter<float>("height", [](M& m, float v) { m.shape.height = v; })
        .setter<float>("majorRadius", [](M& m, float v) { m.shape.majorRadius = v; })
        .setter<float>("minorRadius", [](M& m, float v) { m.shape.minorRadius = v; })
        .setter<float>("thickness", [](M& m, float v) { m.shape.thickness = v; })
        .setter<float>("length", [](M& m, float v) { m.shape.length = v; })
        .setter<int>("segments", [](M& m, int v) { m.shape.segments = v; })
        .setter<int>("rings", [](M& m, int v) { m.shape.rings = v; })
        .setter<int>("subdivisions", [](M& m, int v) { m.shape.subdivisions = v; })
        .setter<Vec4>("colour", [](M& m, Vec4 v) { m.material.colour = v; })
        .setter<std::string>("texture", [](M& m, std::string v) { m.material.texture = std::move(v); })
        .setter<Vec4>("emission", [](M& m, Vec4 v) { m.material.emission = Vec3(v) * v.a; })
        .setter<bool>("transparent", [](M& m, bool v) { m.material.transparent = v; })
        .setter<float>("alpha", [](M& m, float v) { m.setAlpha(v); })
        .setter<std::string>("pattern",
                             [](M& m, std::string v) {
                                 // A name such as "dots" is logged with the allowed choices, and
                                 // the current pattern stays. The list in the message is plain
                                 // text and must be kept in step with parsePattern.
                                 if (auto p = parsePattern(v))
                                     m.material.pattern = *p;
                                 else
                                     unknown(m, "pattern", v, "none, checker or stripes");
                             })
        .setter<Vec4>("secondColour", [](M& m, Vec4 v) { m.material.secondColour = v; })
        .setter<float>("patternScale", [](M& m, float v) { m.material.patternScale = v; })
        .setter<float>("specular", [](M& m, float v) { m.material.specular = v; })
        .setter<bool>("castShadows", [](M& m, bool v) { m.material.castShadows = v; });
}

// Camera, directional light and fog mostly bind members directly. The near and far fields map to
// nearPlane and farPlane.
void registerCameraAndLights(ComponentRegistry& registry) {
    registry.add<Camera>("Camera")
        .field("fieldOfView", &Camera::fieldOfView)
        .field("near", &Camera::nearPlane)
        .field("far", &Camera::farPlane)
        .field("clearColour", &Camera::clearColour)
        .field("main", &Camera::main)
        .setter<std::string>("clearMode",
                             [](Camera& c, std::string v) {
                                 // Both names are checked first, so the inner choice only has to
                                 // tell one from the other and a misspelt mode cannot fall through
                                 // to a solid colour.
                                 if (v == "skyBox" || v == "solidColour")
                                     c.clearMode = v == "skyBox" ? ClearMode::SkyBox : ClearMode::SolidColour;
                                 else
                                     unknown(c, "clearMode", v, "skyBox or solidColour");
                             })
        .setter<std::string>("skyBox", [](Camera& c, std::string v) { c.setSkyBox(v); });

    using L = render::DirectionalLight;
    // Colour is read with four components and the alpha is dropped; intensity is a field of its
    // own.
    registry.add<L>("DirectionalLight")
        .setter<Vec4>("colour", [](L& l, Vec4 v) { l.colour = Vec3(v); })
        .field("intensity", &L::intensity)
        .field("shadows", &L::shadows)
        .field("shadowDistance", &L::shadowDistance)
        .field("shadowStrength", &L::shadowStrength);

    // As with the light, the colour's alpha is dropped, so it has no effect on the fog.
    registry.add<Fog>("Fog")
        .setter<Vec4>("colour", [](Fog& f, Vec4 v) { f.colour = Vec3(v); })
        .field("start", &Fog::start)
        .field("end", &Fog::end);
}

// Everything lands in the settings struct. Duration, rate, maxParticles and seed are clamped on
// the way in, while the remaining numbers are stored as given.
void registerParticleSystem(ComponentRegistry& registry) {
    using P = ParticleSystem;
    // Duration is held to at least 0.001, so it is never zero or negative. The seed is clamped
    // before the cast because -1 converted to an unsigned 64-bit number would become
    // 18446744073709551615 instead of 0.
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
                                 // An unknown shape keeps the current one. A new emitter shape has
                                 // to be added both to the parser and to this message.
                                 if (auto s = parseEmitterShape(v))
                                     p.settings.shape = *s;
                                 else
                                     unknown(p, "shape", v, "point, sphere, hemisphere, cone or box");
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
}  // namespace engine::render

namespace engine {

// Component types must be default-free of name clashes here, as each is added under its own text
// name.
void registerRenderComponents(ComponentRegistry& registry) {
    using namespace render;
    registerMeshRenderer(registry);
    registerCameraAndLights(registry);
    registerParticleSystem(registry);
    // The controller goes through loadController because its text is a path to load, whereas speed
    // and transition are written straight to their members.
    registry.add<Animator>("Animator")
        .setter<std::string>("controller", [](Animator& a, std::string path) { a.loadController(path); })
        .field("speed", &Animator::speed)
        .field("transition", &Animator::transition);
}

}  // namespace engine
