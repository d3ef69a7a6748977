/*
 * Animates a square grid of vertices as a sea. onCreate sets up the material and the triangle
 * indices once; rebuild then copies the last mesh, refills positions, normals and texture
 * coordinates from the swells, and hands the copy to the renderer. onLateUpdate repeats that
 * around the main camera. height and normal sum the same swell table, so their formulas must
 * change together. showMood touches only colours.
 */
#include "game/play/WaterSurface.h"

#include <algorithm>
#include <cmath>

#include "engine/render/scene/camera.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/render/scene/render_system.h"
#include "engine/scene/json_asset.h"
#include "engine/scene/node.h"
#include "engine/scene/registry.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene.h"

namespace game {
namespace {

using engine::Vec2;
using engine::Vec3;

// The direction must have length 1, since its dot product with the position is scaled by the
// wavelength; a longer vector would shorten the waves.
struct Swell {
    Vec2 direction;  // unit
    float wavelength, amplitude, speed;
};

// Long swells from the open sea with shorter chop across them.
constexpr Swell kSwells[] = {
    {{0.8f, 0.6f}, 11.0f, 0.16f, 2.2f},
    {{-0.45f, 0.89f}, 6.5f, 0.09f, 1.7f},
    {{0.96f, -0.28f}, 3.7f, 0.05f, 1.3f},
    {{-0.7f, -0.71f}, 2.1f, 0.025f, 0.9f},
};

// Vertices per side, and how the grid's unit square maps to metres: about 1.3 m cells under the
// camera growing to the horizon 700 m away.
constexpr int kSide = 65;
constexpr float kNear = 40.0f, kFar = 700.0f;
// Swells fade out between these distances from the camera.
constexpr float kFadeFrom = 60.0f, kFadeTo = 160.0f;
// The centre snaps to whole cells, so the swells stay put in the world as the camera moves.
constexpr float kSnap = 1.25f;

float spread(float u) {
    return u * (kNear + (kFar - kNear) * u * u * u * u);
}

// A smooth step from 1 at 60 m down to 0 at 160 m, with 0.5 at 110 m and no visible edge at either
// end.
float fade(float distance) {
    const float f = std::clamp((distance - kFadeFrom) / (kFadeTo - kFadeFrom), 0.0f, 1.0f);
    return 1 - f * f * (3 - 2 * f);
}

constexpr float kTau = 6.2831853f;

}  // namespace

// Adds one travelling sine per swell. The four amplitudes sum to 0.325, so the surface stays
// within that distance of its rest level.
float WaterSurface::height(Vec2 xz, float t) {
    float h = 0;
    for (const Swell& s : kSwells) {
        const float k = kTau / s.wavelength;
        h += s.amplitude * std::sin(k * (glm::dot(s.direction, xz) - s.speed * t));
    }
    return h;
}

// The slope is the exact derivative of height along x and z. The upward part is 1 before
// normalising, so the vector cannot have zero length.
Vec3 WaterSurface::normal(Vec2 xz, float t) {
    Vec2 slope{0};
    for (const Swell& s : kSwells) {
        const float k = kTau / s.wavelength;
        slope += s.direction * (s.amplitude * k * std::cos(k * (glm::dot(s.direction, xz) - s.speed * t)));
    }
    return engine::normalized(Vec3{-slope.x, 1, -slope.y});
}

void WaterSurface::onCreate() {
    auto& renderer = node().addComponent<engine::render::MeshRenderer>();
    renderer.material.colour = {0.12f, 0.78f, 0.76f, 0.78f};
    renderer.material.transparent = true;
    renderer.material.specular = 1.4f;
    renderer.material.castShadows = false;
    grid_ = std::make_shared<engine::MeshData>();
    engine::MeshData& g = *grid_;
    g.positions.resize(kSide * kSide);
    g.normals.resize(kSide * kSide, engine::vec3::up);
    g.uvs.resize(kSide * kSide);
    // The last row and column start no cell of their own, which leaves 64 by 64 cells of two
    // triangles each.
    for (int row = 0; row + 1 < kSide; ++row)
        for (int col = 0; col + 1 < kSide; ++col) {
            const auto i = static_cast<std::uint32_t>(row * kSide + col);
            const auto s = static_cast<std::uint32_t>(kSide);
            // Clockwise seen from above.
            g.indices.insert(g.indices.end(), {i, i + s, i + 1, i + 1, i + s, i + s + 1});
        }
    // Gives the renderer a mesh before the first late update; the renderer component and the
    // indices must exist by now.
    rebuild(Vec2{0}, 0);
}

// Must run after onCreate, which adds the renderer that is used here without a check. The surface
// and the seabed colour are applied independently, and one that gives no colour leaves its
// material alone.
void WaterSurface::showMood(const std::string& skyBoxPath) {
    const auto sky = scene().resources().load<engine::JsonAsset>(skyBoxPath);
    if (!sky || !sky->json.contains("sea")) return;
    const auto& sea = sky->json["sea"];
    if (const auto colour = engine::fields::toColor(sea.value("colour", engine::Json())))
        node().getComponent<engine::render::MeshRenderer>()->material.colour = *colour;
    engine::Node* parent = node().parent();
    engine::Node* seabed = parent ? parent->find("Seabed") : nullptr;
    auto* deep = seabed ? seabed->getComponent<engine::render::MeshRenderer>() : nullptr;
    if (const auto colour = engine::fields::toColor(sea.value("deep", engine::Json())); colour && deep)
        deep->material.colour = *colour;
}

void WaterSurface::onLateUpdate() {
    auto* system = scene().service<engine::render::RenderSystem>();
    if (!system || !system->renderer()) return;
    const engine::render::Camera* camera = system->mainCamera();
    const Vec3 eye = camera ? camera->node().position() : Vec3{0};
    // Rounds to the nearest cell: an eye at x = 3 gives 2.4 cells, so the centre is 2 cells, or
    // 2.5.
    const Vec2 centre{std::round(eye.x / kSnap) * kSnap, std::round(eye.z / kSnap) * kSnap};
    rebuild(centre, static_cast<float>(time().time));
}

// Swells are sampled at world positions, while vertices are stored relative to the node. Only the
// node's position is subtracted, so the node is expected to have no rotation or scale.
void WaterSurface::rebuild(Vec2 centre, float t) {
    // A fresh mesh each time: the renderer uploads meshes by identity.
    auto next = std::make_shared<engine::MeshData>(*grid_);
    const Vec3 origin = node().position();
    for (int row = 0; row < kSide; ++row)
        for (int col = 0; col < kSide; ++col) {
            const Vec2 local{spread(col * 2.0f / (kSide - 1) - 1), spread(row * 2.0f / (kSide - 1) - 1)};
            const Vec2 world = centre + local;
            const float weight = fade(glm::length(local));
            const auto i = static_cast<std::size_t>(row * kSide + col);
            const Vec2 xz = world - Vec2{origin.x, origin.z};
            next->positions[i] = {xz.x, height(world, t) * weight, xz.y};
            // The normal flattens with the same weight as the height, so the far sea is lit as the
            // flat plane it is.
            next->normals[i] = engine::normalized(glm::mix(engine::vec3::up, normal(world, t), weight));
            next->uvs[i] = world * 0.1f;
        }
    grid_ = next;
    node().getComponent<engine::render::MeshRenderer>()->setMeshData(next);
}

}  // namespace game
