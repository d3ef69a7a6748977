#pragma once
// The SDK's JSON value (objects keep member order) and the text form in which configuration values
// are read and logged. Text from outside (configuration, native messages, replies) is read with
// the engine's limited parser, engine::parseJson.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/base/json_input.h"

using KxJson = nlohmann::ordered_json;

// A string gives its characters, a number its decimal text, a boolean "True" or "False", null the
// empty text; arrays and objects give their JSON text.
std::string KxTextOf(const KxJson& value);

// "True" or "False", the way the SDK writes booleans in its log lines.
inline std::string KxBoolText(bool value) {
    return value ? "True" : "False";
}
