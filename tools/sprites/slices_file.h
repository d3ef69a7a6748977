#pragma once
// The 9-slice sidecar: for every sliced sprite its size and border insets, in the order the
// engine's sliced images take them (left, bottom, right, top, in pixels).
#include <nlohmann/json.hpp>

#include "tools/sprites/definition.h"

namespace tools::sprites {

nlohmann::ordered_json slicesDocument(const SpriteSet& set);

}  // namespace tools::sprites
