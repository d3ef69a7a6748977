/*
 * Turns a shape description into a text key and, for the built-in names, into geometry. It also
 * keeps a material's transparent flag in step with its alpha and parses pattern names.
 */
#include "engine/render/mesh_renderer.h"

#include <array>
#include <sstream>

#include "engine/render/primitives.h"

namespace engine::render {
namespace {

// Each name needs a branch in buildPrimitive too, otherwise isPrimitive accepts a shape that
// cannot be built.
constexpr std::array<const char*, 7> kPrimitives{"cube",  "sphere", "cylinder", "capsule",
                                                 "plane", "torus",  "halfpipe"};

}  // namespace

bool MeshShape::isPrimitive() const {
    for (const char* name : kPrimitives)
        if (mesh == name) return true;
    return false;
}

// Optional parameters appear only when set: a sphere with radius 0.25 and 12 segments gives
// "sphere r=0.25 s=12". The "file:" prefix keeps paths apart from primitive keys.
std::string MeshShape::key() const {
    if (!isPrimitive()) return "file:" + mesh;
    std::ostringstream out;
    out << mesh;
    const auto put = [&out](const char* name, const auto& value) {
        if (value) out << ' ' << name << '=' << *value;
    };
    if (mesh == "cube") out << " size=" << size.x << ',' << size.y << ',' << size.z;
    if (mesh == "plane") out << " size=" << planeSize.x << ',' << planeSize.y;
    put("r", radius);
    put("h", height);
    put("R", majorRadius);
    put("m", minorRadius);
    put("t", thickness);
    put("l", length);
    put("s", segments);
    put("g", rings);
    put("d", subdivisions);
    return out.str();
}

// Unset parameters take the same defaults as the declarations in primitives.h. For a torus, rings
// supplies the number of sides of the tube.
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

// Clamping comes first, so 1.5 becomes 1 and counts as opaque, while 0.4 sets transparent. Any
// earlier value of the flag is overwritten.
void MeshRenderer::setAlpha(float alpha) {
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
