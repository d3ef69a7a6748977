#pragma once
// Reads the committed clip definitions. Every object is checked for unknown keys, so that a
// misspelt field fails the build instead of silently sounding wrong.
#include <filesystem>

#include <nlohmann/json.hpp>

#include "tools/sound/definition.h"

namespace tools::sound {

// Throws DefinitionError naming the clip and field at fault.
ClipSet parseClipSet(const nlohmann::json& document);
ClipSet loadClipSet(const std::filesystem::path& path);

}  // namespace tools::sound
