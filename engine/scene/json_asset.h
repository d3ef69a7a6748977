/*
 * A parsed JSON document as a loadable resource; ordered_json keeps object keys in the file's
 * order.
 */
#pragma once
#include <nlohmann/json.hpp>

#include "engine/scene/resources.h"

namespace engine {

struct JsonAsset {
    nlohmann::ordered_json json;
    static std::vector<std::string> extensions() { return {".json"}; }
    static std::shared_ptr<JsonAsset> loadFile(const std::filesystem::path& file, Resources&);
};

}  // namespace engine
