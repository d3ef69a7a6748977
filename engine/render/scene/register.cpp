/*
 * Binds the field names used in templates to members of the render components. Plain members are
 * bound by pointer; values that sit in a nested struct, are optional or need converting go through
 * a setter lambda. Text that names a mode is checked first, and an unknown word is logged and
 * leaves the component as it was. registerRenderComponents is the single entry point and runs both
 * groups on the registry it is given.
 */
#include "engine/render/scene/register.h"

#include "engine/base/log.h"
#include "engine/render/scene/camera.h"
#include "engine/render/scene/lights.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/scene/registry.h"

namespace engine::render {
namespace {

// Reads the node's name for the message, so the component must already be attached to a node when
// its fields are set.
template <class T>
void unknown(T& c, const std::string& field, const std::string& value, const char* allowed) {
    log::error(c.node().name() + ": unknown " + field + " " + value + " (" + allowed + ")");
}

void registerMeshRenderer(ComponentRegistry& registry) {
    using M = MeshRenderer;
    // The mesh setter changes only the name and keeps the other parameters, unlike setPrimitive,
    // so shape fields may arrive in any order. Emission is scaled by its fourth component: (1,
    // 0.5, 0, 0.5) is stored as (0.5, 0.25, 0). Colour and alpha overlap: colour writes all four
    // components, alpha writes the fourth and the transparent flag, so for the fourth the one set
    // last wins.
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
                                 // parsePattern gives nullopt for an unknown word, and the pattern
                                 // set before then stays.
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

void registerCameraAndLights(ComponentRegistry& registry) {
    registry.add<Camera>("Camera")
        .field("fieldOfView", &Camera::fieldOfView)
        .field("near", &Camera::nearPlane)
        .field("far", &Camera::farPlane)
        .field("clearColour", &Camera::clearColour)
        .field("main", &Camera::main)
        .setter<std::string>("clearMode",
                             [](Camera& c, std::string v) {
                                 // Both words are checked before the assignment, so the inner
                                 // choice can treat whatever is not skyBox as solidColour.
                                 if (v == "skyBox" || v == "solidColour")
                                     c.clearMode = v == "skyBox" ? ClearMode::SkyBox : ClearMode::SolidColour;
                                 else
                                     unknown(c, "clearMode", v, "skyBox or solidColour");
                             })
        .setter<std::string>("skyBox", [](Camera& c, std::string v) { c.setSkyBox(v); });

    using L = render::DirectionalLight;
    // The colour is read with four components, but the light keeps three, so an alpha has no
    // effect here.
    registry.add<L>("DirectionalLight")
        .setter<Vec4>("colour", [](L& l, Vec4 v) { l.colour = Vec3(v); })
        .field("intensity", &L::intensity)
        .field("shadows", &L::shadows)
        .field("shadowDistance", &L::shadowDistance)
        .field("shadowStrength", &L::shadowStrength);

    // Setting a colour fills the optional, and from then on the fog no longer follows the sky box;
    // leaving the field out keeps it following.
    registry.add<Fog>("Fog")
        .setter<Vec4>("colour", [](Fog& f, Vec4 v) { f.colour = Vec3(v); })
        .field("start", &Fog::start)
        .field("end", &Fog::end);
}

}  // namespace
}  // namespace engine::render

namespace engine {

void registerRenderComponents(ComponentRegistry& registry) {
    using namespace render;
    registerMeshRenderer(registry);
    registerCameraAndLights(registry);
}

}  // namespace engine
