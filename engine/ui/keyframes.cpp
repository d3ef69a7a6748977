/*
 * Turns a JSON object into UI animations and samples their channels at a given time.
 * parseUiAnimations walks the animations and hands each channel to parseChannel, which reads the
 * property before the keys because readValue needs it to know what form a value takes. The first
 * failure ends the whole parse: its reason travels up through a string and gains the channel's
 * index and the animation's name on the way. keyAt and sampleValue rely on what parseChannel
 * ensures, that a channel has at least one key and that its keys are in time order.
 */
#include "engine/ui/keyframes.h"

#include <algorithm>

namespace engine::ui {
namespace {

using Json = nlohmann::ordered_json;

std::optional<UiProperty> propertyNamed(const std::string& name) {
    if (name == "position") return UiProperty::Position;
    if (name == "scale") return UiProperty::Scale;
    if (name == "rotation") return UiProperty::Rotation;
    if (name == "alpha") return UiProperty::Alpha;
    if (name == "sprite") return UiProperty::Sprite;
    return std::nullopt;
}

bool readValue(UiProperty property, const Json& j, UiKey& key) {
    auto number = [](const Json& n) { return n.is_number(); };
    switch (property) {
        case UiProperty::Sprite:
            if (!j.is_string()) return false;
            key.sprite = j.get<std::string>();
            return true;
        case UiProperty::Rotation:
        case UiProperty::Alpha:
            if (!number(j)) return false;
            key.value = {j.get<float>(), 0};
            return true;
        // One number scales both axes, so 1.1 becomes (1.1, 1.1). Anything else falls through to
        // the pair check shared with position.
        case UiProperty::Scale:
            if (number(j)) {
                key.value = Vec2(j.get<float>());
                return true;
            }
            [[fallthrough]];
        case UiProperty::Position:
            if (!j.is_array() || j.size() != 2 || !number(j[0]) || !number(j[1])) return false;
            key.value = {j[0].get<float>(), j[1].get<float>()};
            return true;
    }
    return false;
}

std::optional<UiChannel> parseChannel(const Json& j, std::string& error) {
    auto fail = [&error](const char* why) {
        error = why;
        return std::optional<UiChannel>{};
    };
    if (!j.is_object()) return fail("a channel must be an object");
    UiChannel channel;
    if (j.contains("node")) {
        if (!j["node"].is_string()) return fail("\"node\" must be a path");
        channel.node = j["node"].get<std::string>();
    }
    // A missing property, one that is not a string and an unknown name all end as nullopt, so one
    // message covers the three cases.
    auto property = j.contains("property") && j["property"].is_string()
                        ? propertyNamed(j["property"].get<std::string>())
                        : std::nullopt;
    if (!property) return fail("\"property\" must be position, scale, rotation, alpha or sprite");
    channel.property = *property;
    if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty())
        return fail("\"keys\" must be a list of [time, value]");
    for (const auto& k : j["keys"]) {
        UiKey key;
        // The order of the tests matters: the elements are touched once the key is known to be a
        // list of two, and the time is read once it is known to be a number.
        if (!k.is_array() || k.size() != 2 || !k[0].is_number() || k[0].get<float>() < 0 ||
            !readValue(channel.property, k[1], key))
            return fail("a key must be [time, value]: a time not negative and a value of the property");
        key.time = k[0].get<float>();
        channel.keys.push_back(std::move(key));
    }
    // Keys may be written in any order. The sort is stable so that keys sharing a time keep their
    // written order, which makes a jump possible: with [0.5, 0] then [0.5, 1], the value from 0.5
    // on starts at 1.
    std::stable_sort(channel.keys.begin(), channel.keys.end(),
                     [](const UiKey& a, const UiKey& b) { return a.time < b.time; });
    return channel;
}

}  // namespace

std::optional<std::vector<UiAnimation>> parseUiAnimations(const Json& json, std::string& error) {
    if (!json.is_object()) {
        error = "UI animations must be an object of animations by name";
        return std::nullopt;
    }
    std::vector<UiAnimation> out;
    for (const auto& [name, j] : json.items()) {
        const std::string where = "animation \"" + name + "\": ";
        if (!j.is_object() || !j.contains("channels") || !j["channels"].is_array()) {
            error = where + "needs \"channels\": [...]";
            return std::nullopt;
        }
        UiAnimation animation;
        animation.name = name;
        for (size_t i = 0; i < j["channels"].size(); ++i) {
            std::string why;
            auto channel = parseChannel(j["channels"][i], why);
            if (!channel) {
                error = where + "channel " + std::to_string(i) + ": " + why;
                return std::nullopt;
            }
            // The keys are sorted, so the last one is the channel's latest. Channels ending at 0.3
            // and 0.2 give the animation a duration of 0.3.
            animation.duration = std::max(animation.duration, channel->keys.back().time);
            animation.channels.push_back(std::move(*channel));
        }
        // A written duration replaces the computed one, even when it is shorter than the last
        // key's time.
        if (j.contains("duration")) {
            if (!j["duration"].is_number() || j["duration"].get<float>() < 0) {
                error = where + "\"duration\" must be seconds, not negative";
                return std::nullopt;
            }
            animation.duration = j["duration"].get<float>();
        }
        out.push_back(std::move(animation));
    }
    return out;
}

// The search finds the first key strictly later than the time, so the one before it is in force:
// with keys at 0 and 0.1, time 0.1 gives the second and 0.05 the first. The result refers into the
// channel, so it is valid while the channel's keys stay unchanged.
const UiKey& keyAt(const UiChannel& channel, float time) {
    const auto after = std::upper_bound(channel.keys.begin(), channel.keys.end(), time,
                                        [](float t, const UiKey& k) { return t < k.time; });
    return after == channel.keys.begin() ? channel.keys.front() : *(after - 1);
}

Vec2 sampleValue(const UiChannel& channel, float time) {
    const auto after = std::upper_bound(channel.keys.begin(), channel.keys.end(), time,
                                        [](float t, const UiKey& k) { return t < k.time; });
    if (after == channel.keys.begin()) return channel.keys.front().value;
    if (after == channel.keys.end()) return channel.keys.back().value;
    const UiKey& a = *(after - 1);
    const UiKey& b = *after;
    // Here a.time <= time < b.time, so the divisor is above zero even when other keys share a
    // time. Keys 0.5 at time 0 and 1.1 at time 0.3, sampled at 0.15, give t = 0.5 and the value
    // 0.8.
    const float t = (time - a.time) / (b.time - a.time);
    return glm::mix(a.value, b.value, t);
}

}  // namespace engine::ui
