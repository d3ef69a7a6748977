#pragma once
// Reading a piece's metadata for the bot. The metadata is authored data: a member of the wrong
// type reads as absent (the caller's default), never as an exception that ends the run.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/base/math.h"

namespace game::bot {

// [x, y, z] of three numbers.
inline std::optional<engine::Vec3> MetaPoint(const nlohmann::ordered_json& value) {
    if (!value.is_array() || value.size() != 3) return std::nullopt;
    for (const auto& coordinate : value)
        if (!coordinate.is_number()) return std::nullopt;
    return engine::Vec3{value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
}

inline float MetaNumber(const nlohmann::ordered_json& object, std::string_view key, float fallback) {
    const auto found = object.is_object() ? object.find(key) : object.end();
    return found != object.end() && found->is_number() ? found->get<float>() : fallback;
}

inline std::string MetaText(const nlohmann::ordered_json& object, std::string_view key,
                            std::string fallback) {
    const auto found = object.is_object() ? object.find(key) : object.end();
    return found != object.end() && found->is_string() ? found->get<std::string>() : fallback;
}

// The elements of the list `key`: none when it is absent or not a list.
inline const nlohmann::ordered_json& MetaList(const nlohmann::ordered_json& object, std::string_view key) {
    static const nlohmann::ordered_json none = nlohmann::ordered_json::array();
    const auto found = object.is_object() ? object.find(key) : object.end();
    return found != object.end() && found->is_array() ? *found : none;
}

// The point `key` of an object.
inline std::optional<engine::Vec3> MetaPointOf(const nlohmann::ordered_json& object, std::string_view key) {
    const auto found = object.is_object() ? object.find(key) : object.end();
    return found != object.end() ? MetaPoint(*found) : std::nullopt;
}

inline bool MetaFlag(const nlohmann::ordered_json& object, std::string_view key, bool fallback) {
    const auto found = object.is_object() ? object.find(key) : object.end();
    return found != object.end() && found->is_boolean() ? found->get<bool>() : fallback;
}

}  // namespace game::bot
