#include "engine/storage/setting_value.h"

#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

std::string floatJson(float number) {
    if (!std::isfinite(number)) return "null";
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, number).ptr;
    return std::string(text, end);
}

}  // namespace

std::string settingJson(const SettingValue& value) {
    if (const int* number = std::get_if<int>(&value)) return std::to_string(*number);
    if (const float* number = std::get_if<float>(&value)) return floatJson(*number);
    // Stored strings are outside input: bytes that are not UTF-8 become U+FFFD instead of throwing.
    return nlohmann::json(std::get<std::string>(value))
        .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace engine
