/*
 * Assembles template JSON from the inside out: node starts a part with its pose, addComponent and
 * addChild append to it, and solidBox and triggerBox combine these into finished parts. Nothing is
 * kept between calls; the caller owns the tree. Vectors go through vec, which rounds them.
 */
#include "tools/levelgen/nodes.h"

#include <algorithm>
#include <cmath>

namespace levelgen {
namespace {

// Three decimals keep the files small and the output identical from run to run.
double rounded(float v) {
    return std::round(static_cast<double>(v) * 1000.0) / 1000.0;
}

}  // namespace

engine::Vec3 eulerAlong(engine::Vec3 forward, float roll) {
    forward = engine::normalized(forward);
    // Yaw is measured from +Z toward +X, so forward (1, 0, 0) gives 90. The clamp stops a rounding
    // error in the normalized vector from taking asin out of its domain and yielding NaN.
    const float yaw = std::atan2(forward.x, forward.z) * engine::kRad2Deg;
    const float pitch = -std::asin(std::clamp(forward.y, -1.0f, 1.0f)) * engine::kRad2Deg;
    // Euler z lifts the right edge, so a left-edge-up roll is negative.
    return {pitch, yaw, -roll};
}

Json vec(engine::Vec3 v) {
    return Json::array({rounded(v.x), rounded(v.y), rounded(v.z)});
}

Json node(const std::string& name, engine::Vec3 position, engine::Vec3 euler) {
    Json n = Json::object();
    n["name"] = name;
    if (!engine::approxEqual(position, engine::vec3::zero)) n["position"] = vec(position);
    if (!engine::approxEqual(euler, engine::vec3::zero)) n["rotation"] = vec(euler);
    return n;
}

// The reference points into the children array, so the next addChild on the same parent may
// reallocate the array and leave it dangling.
Json& addChild(Json& parent, Json child) {
    if (!parent.contains("children")) parent["children"] = Json::array();
    parent["children"].push_back(std::move(child));
    return parent["children"].back();
}

Json& addComponent(Json& n, Json component) {
    if (!n.contains("components")) n["components"] = Json::array();
    n["components"].push_back(std::move(component));
    return n["components"].back();
}

Json cubeRenderer(engine::Vec3 size, const std::string& colour) {
    return Json{{"type", "MeshRenderer"}, {"mesh", "cube"}, {"size", vec(size)}, {"colour", colour}};
}

Json boxCollider(engine::Vec3 size, bool trigger) {
    Json c{{"type", "BoxCollider"}, {"size", vec(size)}};
    if (trigger) c["isTrigger"] = true;
    return c;
}

Json placed(const std::string& templatePath, const std::string& name, engine::Vec3 position,
            engine::Vec3 euler) {
    Json n = Json::object();
    n["template"] = templatePath;
    n["name"] = name;
    // Unlike node, this writes the position even when it is zero.
    n["position"] = vec(position);
    if (!engine::approxEqual(euler, engine::vec3::zero)) n["rotation"] = vec(euler);
    return n;
}

Json solidBox(const std::string& name, const std::string& tag, engine::Vec3 position, engine::Vec3 euler,
              engine::Vec3 size, const std::string& colour) {
    Json n = node(name, position, euler);
    if (!tag.empty()) n["tag"] = tag;
    // The renderer goes in before the collider: buildGate edits the drawn box through
    // components[0].
    addComponent(n, cubeRenderer(size, colour));
    addComponent(n, boxCollider(size));
    return n;
}

Json triggerBox(const std::string& name, const std::string& tag, engine::Vec3 position, engine::Vec3 euler,
                engine::Vec3 size) {
    Json n = node(name, position, euler);
    if (!tag.empty()) n["tag"] = tag;
    addComponent(n, boxCollider(size, true));
    return n;
}

}  // namespace levelgen
