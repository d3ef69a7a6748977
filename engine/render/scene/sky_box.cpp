/*
 * Builds sky boxes from code, from a table of named moods or from JSON, and derives the ambient
 * light and fog colour that go with them. loadFile reads and parses the text, parse takes the
 * lighting first and then the sky through parseSky, and only when both succeed are they joined. A
 * malformed part rejects the whole sky box with a null result. Lighting left out of the JSON stays
 * empty, and ambient and fogColour then work from the sky's own colours.
 */
#include "engine/render/scene/sky_box.h"

#include <algorithm>

#include "engine/base/json_input.h"
#include "engine/base/log.h"
#include "engine/scene/registry.h"
#include "engine/scene/resources.h"

namespace engine::render {
namespace {

// Dereferences the result unchecked, so it is only for the fixed colours of the mood table; text
// from a file goes through colour below.
Vec3 hex(const char* text) {
    return Vec3(*fields::toColor(Json(text)));
}

// The three colours stay text and are converted each time a preset is built, which lets the table
// be constexpr.
struct Mood {
    const char* name;
    const char* top;
    const char* horizon;
    const char* bottom;
    float stars;
    float sharpness;
};

// Sky colours of the look and feel; the bottoms are a little deeper than the horizons so the
// world below the course does not read as fog. Game cameras look down on the course, so the
// gradients reach their top colours soon above the horizon (sharpness above 1).
constexpr Mood kMoods[] = {
    {"day", "#7EC8F8", "#DDF3FF", "#B9E2FA", 0.0f, 3.0f},
    {"sunset", "#FF9A6B", "#FFE3A8", "#F7B99A", 0.0f, 2.5f},
    {"night", "#1B2A5A", "#5A4C9E", "#2A2B63", 0.8f, 2.5f},
    {"lagoon", "#3FB8E8", "#C9F6EE", "#1FC7C1", 0.0f, 3.0f},
    {"tropical", "#2FA8FF", "#FFF1C1", "#1FC7C1", 0.0f, 3.0f},
    {"storm", "#4A5A6A", "#8E9BA8", "#3B4754", 0.0f, 2.0f},
};

// A missing key gives the fallback, while a present but malformed value gives nullopt, so callers
// can tell a default from a mistake. The colour helper follows the same rule.
std::optional<float> number(const Json& json, const char* key, float fallback) {
    if (!json.contains(key)) return fallback;
    return fields::toFloat(json[key]);
}

std::optional<Vec3> colour(const Json& json, const char* key, Vec3 fallback) {
    if (!json.contains(key)) return fallback;
    auto c = fields::toColor(json[key]);
    if (!c) return std::nullopt;
    return Vec3(*c);
}

// The "lighting" member: nullopt (with a log line) when a part of it is malformed.
std::optional<SkyLighting> parseLighting(const Json& json, const std::string& source) {
    SkyLighting lighting;
    if (!json.contains("lighting")) return lighting;
    const Json& l = json["lighting"];
    // Logs and returns nullopt in one go, so each check below can leave with a single return.
    const auto fault = [&source](const std::string& what) {
        log::error("sky box " + source + ": lighting " + what);
        return std::nullopt;
    };
    if (!l.is_object()) return fault("must be an object");
    if (l.contains("sun")) {
        const Json& s = l["sun"];
        if (!s.is_object()) return fault("sun must be an object");
        // A sun with only some members takes the rest from these defaults: one giving just an
        // intensity of 2 keeps the default colour and angles.
        const SkyLighting::Sun defaults;
        auto c = colour(s, "colour", defaults.colour);
        auto intensity = number(s, "intensity", defaults.intensity);
        auto angles = s.contains("angles") ? fields::toVec3(s["angles"]) : defaults.angles;
        if (!c || !intensity || !angles)
            return fault("sun needs a colour, an intensity and angles [x, y, z]");
        // Set only once all three values are good, so lighting.sun is either complete or empty.
        lighting.sun = SkyLighting::Sun{*c, *intensity, *angles};
    }
    if (l.contains("ambient")) {
        const Json& a = l["ambient"];
        if (!a.is_object()) return fault("ambient must be an object");
        const AmbientLight defaults;
        auto sky = colour(a, "sky", defaults.sky);
        auto ground = colour(a, "ground", defaults.ground);
        auto intensity = number(a, "intensity", defaults.intensity);
        auto rim = number(a, "rim", defaults.rim);
        if (!sky || !ground || !intensity || !rim) return fault("ambient colours or numbers are malformed");
        // Filled in the order sky, ground, intensity, rim; a change to the order of AmbientLight's
        // members has to be followed here.
        lighting.ambient = AmbientLight{*sky, *ground, *intensity, *rim};
    }
    if (l.contains("fog")) {
        auto fog = fields::toColor(l["fog"]);
        if (!fog) return fault("fog must be a colour");
        lighting.fog = Vec3(*fog);
    }
    return lighting;
}

}  // namespace

std::shared_ptr<SkyBox> SkyBox::gradient(Vec3 top, Vec3 horizon, Vec3 bottom, float stars) {
    auto sky = std::make_shared<SkyBox>();
    sky->sky_.mode = SkyMode::Gradient;
    sky->sky_.top = top;
    sky->sky_.horizon = horizon;
    sky->sky_.bottom = bottom;
    // Stars are limited here, so every caller is covered: 1.5 from a file becomes 1.
    sky->sky_.stars = std::clamp(stars, 0.0f, 1.0f);
    return sky;
}

// Takes the faces as they are; parseSky checks size and shape before calling, and other callers
// must do so themselves. The colours keep their defaults and still feed the ambient light and the
// fog.
std::shared_ptr<SkyBox> SkyBox::cubeMap(std::array<std::shared_ptr<const Bitmap>, 6> faces) {
    auto sky = std::make_shared<SkyBox>();
    sky->mode_ = SkyMode::CubeMap;
    sky->sky_.mode = SkyMode::CubeMap;
    sky->faces_ = std::move(faces);
    return sky;
}

// Builds a new sky box on each call, so two calls with the same mood give different objects; null
// for a name not in the table. The match is exact, capitals included.
std::shared_ptr<const SkyBox> SkyBox::preset(std::string_view mood) {
    for (const Mood& m : kMoods) {
        if (mood != m.name) continue;
        auto sky = gradient(hex(m.top), hex(m.horizon), hex(m.bottom), m.stars);
        sky->sky_.horizonSharpness = m.sharpness;
        return sky;
    }
    return nullptr;
}

std::vector<std::string> SkyBox::presetNames() {
    std::vector<std::string> names;
    for (const Mood& m : kMoods) names.emplace_back(m.name);
    return names;
}

AmbientLight SkyBox::ambient() const {
    // Authored ambient light is taken whole; nothing of the derivation below is mixed into it.
    if (lighting_.ambient) return *lighting_.ambient;
    AmbientLight light;
    // Light from above is 60% top colour and 40% horizon; light from below is a fixed brown tinted
    // 30% by the sky's bottom.
    light.sky = glm::mix(sky_.top, sky_.horizon, 0.4f);
    light.ground = glm::mix(Vec3(0.50f, 0.44f, 0.40f), sky_.bottom, 0.3f);
    // Dark skies light the scene less: scale with the sky's brightness, within limits.
    const float brightness = glm::dot(light.sky, Vec3(0.299f, 0.587f, 0.114f));
    // The brightness weights add up to 1, so a white sky gives 0.35 + 0.35 = 0.7, cut to 0.65, and
    // a black one 0.35, raised to 0.4. A brightness of 0.5 lies between the limits and gives
    // 0.525.
    light.intensity = std::clamp(0.35f + 0.35f * brightness, 0.4f, 0.65f);
    return light;
}

Vec3 SkyBox::fogColour() const {
    return lighting_.fog.value_or(sky_.horizon);
}

std::shared_ptr<SkyBox> SkyBox::loadFile(const std::filesystem::path& file, Resources& resources) {
    auto text = readFile(file);
    if (!text) return nullptr;
    std::string error;
    const auto json = parseJson(*text, error);
    if (!json) {
        log::error("sky box " + file.string() + ": " + error);
        return nullptr;
    }
    return parse(*json, file.string(), resources);
}

std::shared_ptr<SkyBox> SkyBox::parse(const Json& json, const std::string& source, Resources& resources) {
    if (!json.is_object()) {
        log::error("sky box " + source + ": expected an object");
        return nullptr;
    }
    // Checked before the sky, so malformed lighting stops the load before any face image is read.
    auto lighting = parseLighting(json, source);
    if (!lighting) return nullptr;
    auto sky = parseSky(json, source, resources);
    // Replaces the lighting as a whole; without a lighting member this is an empty one, and the
    // derived values apply.
    if (sky) sky->lighting_ = std::move(*lighting);
    return sky;
}

std::shared_ptr<SkyBox> SkyBox::parseSky(const Json& json, const std::string& source, Resources& resources) {
    if (json.contains("preset")) {
        const std::string name = json["preset"].is_string() ? json["preset"].get<std::string>() : "";
        auto preset = SkyBox::preset(name);
        if (!preset) {
            log::error("sky box " + source + ": unknown preset " + json["preset"].dump());
            return nullptr;
        }
        // A copy, because preset hands out a const sky box and parse still has to write the
        // lighting into it.
        return std::make_shared<SkyBox>(*preset);
    }
    const std::string type = json.value("type", "gradient");
    if (type == "cubeMap") {
        // Either branch yields a value of its own, which the reference keeps alive to the end of
        // this block; without faces it is a null value that fails the array test.
        const Json& list = json.contains("faces") ? json["faces"] : Json();
        if (!list.is_array() || list.size() != 6) {
            log::error("sky box " + source + ": a cube map needs six face image paths");
            return nullptr;
        }
        std::array<std::shared_ptr<const Bitmap>, 6> faces;
        for (size_t i = 0; i < 6; ++i) {
            if (!list[i].is_string()) {
                log::error("sky box " + source + ": face " + std::to_string(i) + " is not a path");
                return nullptr;
            }
            faces[i] = resources.load<Bitmap>(list[i].get<std::string>());
            if (!faces[i]) return nullptr;
            // Each face is compared with the first, which is loaded by then; for the first itself
            // only the square test can fail. Six faces of 512 by 512 pass, one of 256 by 256 among
            // them does not.
            if (faces[i]->width() != faces[i]->height() || faces[i]->width() != faces[0]->width()) {
                log::error("sky box " + source + ": cube faces must be square and of one size");
                return nullptr;
            }
        }
        auto sky = cubeMap(std::move(faces));
        // The horizon of a cube map is not part of its images; it serves as the fog colour and in
        // the ambient light when the lighting names none.
        if (auto horizon = colour(json, "horizon", sky->sky_.horizon)) sky->sky_.horizon = *horizon;
        return sky;
    }
    if (type != "gradient") {
        log::error("sky box " + source + ": unknown type " + type + " (gradient or cubeMap)");
        return nullptr;
    }
    // Colours and sharpness left out come from a default Sky, so an empty object is a valid
    // gradient; stars left out are 0.
    const Sky defaults;
    auto top = colour(json, "top", defaults.top);
    auto horizon = colour(json, "horizon", defaults.horizon);
    auto bottom = colour(json, "bottom", defaults.bottom);
    auto sharpness = number(json, "horizonSharpness", defaults.horizonSharpness);
    auto stars = number(json, "stars", 0.0f);
    if (!top || !horizon || !bottom || !sharpness || !stars) {
        log::error("sky box " + source + ": colours must be \"#RRGGBB\" or [r, g, b], numbers numbers");
        return nullptr;
    }
    auto sky = gradient(*top, *horizon, *bottom, *stars);
    // Keeps the sharpness above zero: 0 or a negative number from the file becomes 0.05.
    sky->sky_.horizonSharpness = std::max(*sharpness, 0.05f);
    return sky;
}

}  // namespace engine::render
