#pragma once
// Reads sprite definitions (JSON) into drawable sprites. Groups named in "groups" are reusable
// layer sets placed by "use" layers or as a sprite's "base"; they are expanded here, so the
// renderer only ever sees plain shapes and text.
#include <filesystem>
#include <nlohmann/json.hpp>

#include "tools/sprites/definition.h"

namespace tools::sprites {

// Throws DefinitionError naming the sprite, the layer and the field at fault.
SpriteSet parseSpriteSet(const nlohmann::json& document);
SpriteSet loadSpriteSet(const std::filesystem::path& file);

}  // namespace tools::sprites
