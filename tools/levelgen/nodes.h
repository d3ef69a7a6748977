#pragma once
// Template JSON for the parts a piece is built of: nodes with a pose, mesh renderers, colliders
// and placed templates, in the format the engine's templates read.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/base/math.h"

namespace levelgen {

using Json = nlohmann::ordered_json;

// Euler angles (degrees) of a part whose +Z runs along `forward` (with its slope) and whose
// floor is rolled by `roll` degrees (positive lifts the left edge).
engine::Vec3 eulerAlong(engine::Vec3 forward, float roll = 0);

Json vec(engine::Vec3 v);
Json node(const std::string& name, engine::Vec3 position, engine::Vec3 euler = engine::Vec3{0});
Json& addChild(Json& parent, Json child);
Json& addComponent(Json& n, Json component);

Json cubeRenderer(engine::Vec3 size, const std::string& colour);
Json boxCollider(engine::Vec3 size, bool trigger = false);
// A placed template ("Props/GoldCoin") at a pose.
Json placed(const std::string& templatePath, const std::string& name, engine::Vec3 position,
            engine::Vec3 euler = engine::Vec3{0});

// A solid box: renderer and collider of one size, tagged.
Json solidBox(const std::string& name, const std::string& tag, engine::Vec3 position, engine::Vec3 euler,
              engine::Vec3 size, const std::string& colour);
// A trigger box with a tag (or none) and no renderer.
Json triggerBox(const std::string& name, const std::string& tag, engine::Vec3 position, engine::Vec3 euler,
                engine::Vec3 size);

}  // namespace levelgen
