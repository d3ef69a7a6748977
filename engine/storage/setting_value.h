#pragma once
// One stored setting: an integer, a float or a string.
#include <string>
#include <variant>

namespace engine {

using SettingValue = std::variant<int, float, std::string>;

// The value as JSON text: integers and floats as numbers (floats in their shortest exact form,
// null when not finite), strings quoted and escaped.
std::string settingJson(const SettingValue& value);

}  // namespace engine
