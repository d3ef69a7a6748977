#pragma once
// UI keyframe animations: named animations whose channels animate the position, scale,
// rotation, alpha or sprite of a node below the animated one, by keys at times. Values between
// keys are linear (sprites switch at their key); before the first key the first value holds,
// after the last the last.
//
// JSON, an object of animations by name:
//   { "victory1": { "duration": 1.0,                     (optional: the last key's time)
//       "channels": [ { "node": "Banner", "property": "scale", "keys": [[0, [0.5, 0.5]], [0.3, 1.1]] },
//                     { "property": "alpha", "keys": [[0, 0], [0.2, 1]] },
//                     { "node": "Star", "property": "sprite", "keys": [[0, "UI/star1"], [0.1, "UI/star2"]] }
//                     ] } }
// "node" is a path below the animated node ("" or absent: that node); positions are local x, y;
// scale is [x, y] or one number; rotation is degrees about the view axis.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/math.h"

namespace engine::ui {

enum class UiProperty { Position, Scale, Rotation, Alpha, Sprite };

struct UiKey {
    float time = 0;
    Vec2 value{0};       // position and scale use x and y; rotation and alpha use x
    std::string sprite;  // sprite keys: an asset path
};

struct UiChannel {
    std::string node;
    UiProperty property = UiProperty::Position;
    std::vector<UiKey> keys;  // by time
};

struct UiAnimation {
    std::string name;
    float duration = 0;
    std::vector<UiChannel> channels;
};

// Nullopt with an error naming the animation and channel when the JSON is malformed.
std::optional<std::vector<UiAnimation>> parseUiAnimations(const nlohmann::ordered_json& json,
                                                          std::string& error);

Vec2 sampleValue(const UiChannel& channel, float time);
// The key in force at a time (sprite channels): the last one at or before it, else the first.
const UiKey& keyAt(const UiChannel& channel, float time);

}  // namespace engine::ui
