#pragma once
// The untyped value carried by named events: nothing, a string, a 32-bit integer, a 32-bit float
// or a node.
#include <cstdint>
#include <string>
#include <variant>

#include "engine/scene/handles.h"

namespace engine {

using Value = std::variant<std::monostate, std::string, int32_t, float, NodeRef>;

// Text form for logs and the trace: null, the string, the number, or the node's name.
std::string toText(const Value& value);

}  // namespace engine
