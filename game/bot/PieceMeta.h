#pragma once
// Reading a piece's metadata for the bot. The metadata is authored data: a member of the wrong
// type reads as absent (the caller's default), never as an exception that ends the run.
#include <optional>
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

inline bool MetaFlag(const nlohmann::ordered_json& object, std::string_view key, bool fallback) {
    const auto found = object.is_object() ? object.find(key) : object.end();
    return found != object.end() && found->is_boolean() ? found->get<bool>() : fallback;
}

}  // namespace game::bot
