// Render components authored in templates: every field lands where the renderer will read it,
// bad values are reported and leave the default.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/anim/register.h"
#include "engine/base/log.h"
#include "engine/render/scene/camera.h"
#include "engine/render/scene/lights.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/render/scene/register.h"
#include "engine/render/scene/render_system.h"
#include "engine/render/scene/sky_box.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene.h"
#include "engine/scene/template.h"

namespace engine {
namespace {

using namespace render;

// Builds components from JSON text by way of templates and compares their fields with what was
// written. The component types have to be in the shared registry before a template is
// instantiated, since the text names them only by a type string, and SetUp sees to that. It also
// adds a RenderSystem without giving it a renderer, so nothing is drawn and only loaded values are
// checked. Tests call instantiate(), find nodes by name below the returned root and read their
// components. The MeshShape tests at the end need no scene and check which names count as built-in
// shapes.
class RenderTemplates : public testing::Test {
protected:
    void SetUp() override {
        // The registry is shared by the whole process while SetUp runs for each test, so
        // registering the same types again has to be harmless.
        registerAnimationComponents(ComponentRegistry::shared());
        registerRenderComponents(ComponentRegistry::shared());
        scene.addService<RenderSystem>(scene);
    }

    // Gives null when the text does not make a template, so callers assert on the result before
    // using it. The node belongs to the scene, not to the caller.
    Node* instantiate(const char* text) {
        auto tmpl = Template::parse(Json::parse(text), "test", scene.resources());
        return tmpl ? scene.instantiate(*tmpl) : nullptr;
    }

    Scene scene;
};

TEST_F(RenderTemplates, MeshRendererCameraLightAndFogLoadWithTheirFields) {
    // Colours are written both as hex strings and as arrays of numbers from 0 to 1, so both forms
    // are covered.
    Node* root = instantiate(R"({
      "name": "Stage",
      "children": [
        { "name": "Prop", "components": [ { "type": "MeshRenderer", "mesh": "sphere", "radius": 0.8,
            "segments": 12, "colour": "#FF6B8B", "emission": "#7CF5FF", "alpha": 0.5,
            "pattern": "stripes", "secondColour": [0.1, 0.2, 0.3], "patternScale": 6,
            "specular": 0.5, "castShadows": false, "texture": "Textures/Wood" } ] },
        { "name": "Box", "components": [ { "type": "MeshRenderer", "mesh": "cube", "size": [2, 0.5, 3] } ] },
        { "name": "Cam", "components": [
            { "type": "Camera", "fieldOfView": 75, "near": 0.1, "far": 500, "clearMode": "solidColour",
              "clearColour": "#102030", "main": true, "skyBox": "night" },
            { "type": "Fog", "colour": "#DDF3FF", "start": 5, "end": 50 } ] },
        { "name": "Sun", "rotation": [50, 0, 0], "components": [
            { "type": "DirectionalLight", "colour": "#FFE3A8", "intensity": 0.8, "shadows": false,
              "shadowDistance": 25, "shadowStrength": 0.4 } ] }
      ] })");
    ASSERT_TRUE(root);

    const auto* prop = root->find("Prop")->getComponent<MeshRenderer>();
    ASSERT_TRUE(prop);
    EXPECT_EQ(prop->shape.mesh, "sphere");
    EXPECT_EQ(prop->shape.radius, 0.8f);
    EXPECT_EQ(prop->shape.segments, 12);
    // The text leaves rings out, and it has to stay unset instead of taking a value from segments.
    EXPECT_FALSE(prop->shape.rings.has_value());
    EXPECT_NEAR(prop->material.colour.r, 1.0f, 1e-6);
    // A hex pair is divided by 255: 0x6B is 107, which gives about 0.42.
    EXPECT_NEAR(prop->material.colour.g, 0x6B / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(prop->material.colour.a, 0.5f);
    // The text never asks for transparency; an alpha of 0.5 has to switch it on as well as land in
    // colour.a.
    EXPECT_TRUE(prop->material.transparent);
    EXPECT_NEAR(prop->material.emission.b, 1.0f, 1e-6);
    EXPECT_EQ(prop->material.pattern, PatternMode::Stripes);
    EXPECT_FLOAT_EQ(prop->material.secondColour.b, 0.3f);
    EXPECT_FLOAT_EQ(prop->material.patternScale, 6);
    EXPECT_FLOAT_EQ(prop->material.specular, 0.5f);
    EXPECT_FALSE(prop->material.castShadows);
    EXPECT_EQ(prop->material.texture, "Textures/Wood");
    EXPECT_EQ(root->find("Box")->getComponent<MeshRenderer>()->shape.size, Vec3(2, 0.5f, 3));

    const auto* camera = root->find("Cam")->getComponent<render::Camera>();
    ASSERT_TRUE(camera);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 75);
    EXPECT_FLOAT_EQ(camera->nearPlane, 0.1f);
    EXPECT_FLOAT_EQ(camera->farPlane, 500);
    EXPECT_EQ(camera->clearMode, ClearMode::SolidColour);
    EXPECT_NEAR(camera->clearColour.g, 0x20 / 255.0f, 1e-6);
    EXPECT_TRUE(camera->main);
    ASSERT_TRUE(camera->skyBox());
    // Stars tell the night preset from day, sunset and storm, which have none.
    EXPECT_GT(camera->skyBox()->gradientSettings().stars, 0.0f);
    // No frame has run yet, so the camera has to be known to the system as soon as it is
    // instantiated.
    EXPECT_EQ(scene.service<RenderSystem>()->mainCamera(), camera);

    const auto* fog = root->find("Cam")->getComponent<render::Fog>();
    ASSERT_TRUE(fog);
    // The fog colour is optional, and unset means that the sky decides it, so it is checked before
    // being read.
    ASSERT_TRUE(fog->colour);
    EXPECT_NEAR(fog->colour->r, 0xDD / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(fog->start, 5);
    EXPECT_FLOAT_EQ(fog->end, 50);

    const auto* light = root->find("Sun")->getComponent<render::DirectionalLight>();
    ASSERT_TRUE(light);
    EXPECT_NEAR(light->colour.g, 0xE3 / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(light->intensity, 0.8f);
    EXPECT_FALSE(light->shadows);
    EXPECT_FLOAT_EQ(light->shadowDistance, 25);
    EXPECT_FLOAT_EQ(light->shadowStrength, 0.4f);
}

TEST_F(RenderTemplates, ParticleSystemAndAnimatorLoadWithTheirFields) {
    Node* root = instantiate(R"({
      "name": "Effect", "components": [
        { "type": "ParticleSystem", "duration": 2, "looping": false, "playOnAwake": false, "rate": 0,
          "bursts": [[0, 20], [0.5, 5]], "maxParticles": 64, "lifetime": [1, 2], "speed": [3, 4],
          "size": [0.1, 0.3], "startColour": "#FFC93C", "endColour": "#FF9F1C00", "sizeOverLife": [1, 0],
          "speedOverLife": [1, 0.5], "gravity": 0.5, "shape": "sphere", "radius": 2, "angle": 10,
          "boxSize": [1, 2, 3], "worldSpace": false, "additive": true, "seed": 3 },
        { "type": "Animator", "speed": 2, "transition": 0 } ] })");
    ASSERT_TRUE(root);
    const auto* particles = root->getComponent<ParticleSystem>();
    ASSERT_TRUE(particles);
    const EmitterSettings& s = particles->settings;
    EXPECT_FLOAT_EQ(s.duration, 2);
    EXPECT_FALSE(s.looping);
    EXPECT_FALSE(s.playOnAwake);
    // Loading alone must not start the emitter when playOnAwake is false.
    EXPECT_FALSE(particles->isPlaying());
    // Each burst is written as a pair of time and count. The size is asserted because the next
    // lines index the second one.
    ASSERT_EQ(s.bursts.size(), 2u);
    EXPECT_FLOAT_EQ(s.bursts[1].time, 0.5f);
    EXPECT_EQ(s.bursts[1].count, 5);
    EXPECT_EQ(s.maxParticles, 64);
    // Lifetime, speed and size are ranges, written as two numbers and kept in one Vec2.
    EXPECT_EQ(s.lifetime, Vec2(1, 2));
    EXPECT_EQ(s.speed, Vec2(3, 4));
    EXPECT_EQ(s.size, Vec2(0.1f, 0.3f));
    // Eight hex digits carry alpha in the last pair, here 00; with six digits there would be none
    // to read.
    EXPECT_FLOAT_EQ(s.endColour.a, 0);
    EXPECT_EQ(s.sizeOverLife, Vec2(1, 0));
    EXPECT_EQ(s.speedOverLife, Vec2(1, 0.5f));
    EXPECT_FLOAT_EQ(s.gravity, 0.5f);
    EXPECT_EQ(s.shape, EmitterShape::Sphere);
    EXPECT_FLOAT_EQ(s.radius, 2);
    EXPECT_EQ(s.boxSize, Vec3(1, 2, 3));
    EXPECT_FALSE(s.worldSpace);
    EXPECT_TRUE(s.additive);
    EXPECT_EQ(s.seed, 3u);

    const auto* animator = root->getComponent<Animator>();
    ASSERT_TRUE(animator);
    EXPECT_FLOAT_EQ(animator->speed, 2);
    EXPECT_FLOAT_EQ(animator->transition, 0);
}

TEST_F(RenderTemplates, UnknownNamesAreReportedAndTheDefaultKept) {
    LogCapture log;
    Node* root = instantiate(R"({
      "name": "Odd", "components": [
        { "type": "MeshRenderer", "pattern": "zigzag" },
        { "type": "Camera", "clearMode": "black", "skyBox": "Skies/Missing" },
        { "type": "ParticleSystem", "shape": "donut" } ] })");
    // A wrong name costs only its own field: the node and its components are still built.
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getComponent<MeshRenderer>()->material.pattern, PatternMode::None);
    EXPECT_EQ(root->getComponent<render::Camera>()->clearMode, ClearMode::SkyBox);
    EXPECT_FALSE(root->getComponent<render::Camera>()->skyBox());
    EXPECT_EQ(root->getComponent<ParticleSystem>()->settings.shape, EmitterShape::Cone);
    // Each message repeats the rejected word, so whoever wrote the template can search for it.
    EXPECT_TRUE(log.contains("unknown pattern zigzag"));
    EXPECT_TRUE(log.contains("unknown clearMode black"));
    EXPECT_TRUE(log.contains("Skies/Missing"));
    EXPECT_TRUE(log.contains("unknown shape donut"));
}

TEST(MeshShapeFiles, PathsAreNoPrimitives) {
    MeshShape file;
    file.mesh = "Meshes/Rock";
    EXPECT_FALSE(file.isPrimitive());
    // A path yields no mesh here, so a caller has to test the result or ask isPrimitive() first.
    EXPECT_FALSE(file.buildPrimitive());
}

TEST(MeshShapePrimitives, EveryNamedPrimitiveBuilds) {
    for (const char* name : {"cube", "sphere", "cylinder", "capsule", "plane", "torus", "halfpipe"}) {
        // Only the name is set, so this also shows that the default dimensions give a mesh with
        // triangles for each shape.
        MeshShape s;
        s.mesh = name;
        const auto mesh = s.buildPrimitive();
        ASSERT_TRUE(mesh) << name;
        EXPECT_GT(mesh->triangleCount(), 0u) << name;
    }
}

}  // namespace
}  // namespace engine
