/*
 * Turns a part's named shape into geometry and into the hash its GPU mesh is looked up by.
 * Parameters nobody set stay empty optionals, so buildPrimitive can fill in a different default
 * per primitive. The remaining functions turn an authored alpha and pattern name into material
 * values.
 */
#include "engine/render/scene/mesh_renderer.h"

#include <array>
#include <functional>

#include "engine/render/primitives.h"

namespace engine::render {
namespace {

// Keep in step with the names buildPrimitive compares against; a name missing here is not reported
// as a primitive even if it can be built.
constexpr std::array<const char*, 7> kPrimitives{"cube",  "sphere", "cylinder", "capsule",
                                                 "plane", "torus",  "halfpipe"};

}  // namespace

bool MeshShape::isPrimitive() const {
    for (const char* name : kPrimitives)
        if (mesh == name) return true;
    return false;
}

std::size_t MeshShape::hash() const {
    // Shapes are looked up for every part in every frame: mix the fields, build no text.
    std::size_t h = std::hash<std::string>{}(mesh);
    // Each step folds in the hash so far, so the order of fields counts: sizes 1, 2, 1 and 2, 1, 1
    // take different paths.
    const auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    const auto number = [&mix](float v) { mix(std::hash<float>{}(v)); };
    // An unset value mixes a marker instead of being skipped, so a lone radius of 1 and a lone
    // height of 1 do not feed in the same sequence.
    const auto optional = [&](const auto& v) { v ? number(static_cast<float>(*v)) : mix(0x5bd1e995u); };
    number(size.x), number(size.y), number(size.z), number(planeSize.x), number(planeSize.y);
    optional(radius), optional(height), optional(majorRadius), optional(minorRadius), optional(thickness);
    optional(length), optional(segments), optional(rings), optional(subdivisions);
    return h;
}

std::optional<MeshData> MeshShape::buildPrimitive() const {
    if (mesh == "cube") return makeCube(size);
    if (mesh == "sphere") return makeSphere(radius.value_or(0.5f), segments.value_or(32), rings.value_or(16));
    if (mesh == "cylinder")
        return makeCylinder(radius.value_or(0.5f), height.value_or(2.0f), segments.value_or(32));
    if (mesh == "capsule")
        return makeCapsule(radius.value_or(0.5f), height.value_or(2.0f), segments.value_or(32),
                           rings.value_or(8));
    if (mesh == "plane") return makePlane(planeSize, subdivisions.value_or(1));
    if (mesh == "torus")
        return makeTorus(majorRadius.value_or(0.5f), minorRadius.value_or(0.15f), segments.value_or(32),
                         rings.value_or(16));
    if (mesh == "halfpipe")
        return makeHalfPipe(radius.value_or(1.0f), thickness.value_or(0.1f), length.value_or(2.0f),
                            segments.value_or(24));
    return std::nullopt;
}

void MeshRenderer::setAlpha(float alpha) {
    // Clamping comes first: 1.5 becomes 1 and the part is opaque, while 0.4 turns the flag on and
    // a later 1 turns it off again.
    material.colour.a = clamp01(alpha);
    material.transparent = material.colour.a < 1.0f;
}

std::optional<PatternMode> parsePattern(const std::string& name) {
    if (name == "none") return PatternMode::None;
    if (name == "checker") return PatternMode::Checker;
    if (name == "stripes") return PatternMode::Stripes;
    return std::nullopt;
}

}  // namespace engine::render
