/*
 * Turns the "meta" block of each prop template into a checked HazardProp and answers whether a
 * prop fits a lane. Loading goes name by name: the file is parsed, its block is read with defaults
 * for what is left out, and the result is validated as a whole. The first fault ends the load with
 * no props at all, so callers never work with a partial catalogue.
 */
#include "tools/levelgen/hazard_catalogue.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace levelgen {
namespace {

using nlohmann::json;

// Keeps the order given and does not sort, so a tuning pair may fall from its easy to its hard
// end. `out` is untouched on failure.
bool pairOf(const json& j, Range& out) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>()};
    return true;
}

// Every leaf of a tuning or phase block must be a pair of numbers.
bool pairsOnly(const json& block) {
    // A block left out arrives as null and is valid.
    if (block.is_null()) return true;
    if (!block.is_object()) return false;
    for (const auto& component : block) {
        if (!component.is_object()) return false;
        for (const auto& field : component) {
            Range r;
            if (!pairOf(field, r)) return false;
        }
    }
    return true;
}

}  // namespace

// The width limits give way by a millimetre, so that rounding does not shut out a lane exactly at
// a limit: a maximum of 6 still takes 6.0005.
bool HazardProp::suits(const std::string& section, float width) const {
    return std::find(sections.begin(), sections.end(), section) != sections.end() &&
           width >= lane.min - 1e-3f && width <= lane.max + 1e-3f;
}

std::optional<HazardProp> parseHazardProp(const std::string& name, const json& meta, std::string& error) {
    const std::string where = "Props/" + name + " meta";
    if (!meta.is_object()) {
        error = where + " is missing";
        return std::nullopt;
    }
    HazardProp p;
    p.name = name;
    try {
        p.height = meta.value("height", 0.0f);
        // A footprint is [across, along]; the Range only carries the two numbers, so its `min` is
        // the size across and its `max` the size along.
        const json footprint = meta.value("footprint", json::array({1, 1}));
        Range f;
        // Thrown so that a malformed pair ends in the same error message as a member of the wrong
        // type.
        if (!pairOf(footprint, f)) throw std::invalid_argument("footprint");
        p.across = f.min;
        p.along = f.max;
        // The one compulsory member: `at` throws when it is absent, while the others fall back to
        // defaults.
        p.sections = meta.at("sections").get<std::vector<std::string>>();
        if (meta.contains("lane") && !pairOf(meta["lane"], p.lane)) throw std::invalid_argument("lane");
        p.span = meta.value("span", std::string{});
        p.spanExtra = meta.value("spanExtra", 0.0f);
        // Any value other than "side" counts as the centre.
        p.side = meta.value("place", std::string{"centre"}) == "side";
        p.wallInset = meta.value("wallInset", 0.0f);
        p.yaw = meta.value("yaw", 0.0f);
        p.weight = meta.value("weight", 0.5f);
        p.catchPlane = meta.value("catch", false);
        p.lethal = meta.value("lethal", true);
        p.cluster = meta.value("cluster", 0);
        p.tuning = meta.value("tuning", json());
        p.phase = meta.value("phase", json());
    } catch (const std::exception& e) {
        error = where + " has a missing or wrong member (" + std::string(e.what()) + ")";
        return std::nullopt;
    }
    // The placement code relies on these checks: it divides by `across`, and it would leave a prop
    // with an unknown span unscaled without a word.
    if (p.sections.empty() || p.across <= 0 || p.along <= 0 || p.weight < 0 || p.weight > 1 ||
        !pairsOnly(p.tuning) || !pairsOnly(p.phase) ||
        (!p.span.empty() && p.span != "across" && p.span != "uniform")) {
        error = where +
                " needs sections, a positive footprint, a weight in [0, 1], a known span and "
                "[a, b] pairs in tuning and phase";
        return std::nullopt;
    }
    return p;
}

std::optional<std::vector<HazardProp>> loadHazardProps(const std::string& folder,
                                                       const std::vector<std::string>& names,
                                                       std::string& error) {
    std::vector<HazardProp> props;
    for (const std::string& name : names) {
        const auto file = std::filesystem::path(folder) / (name + ".json");
        std::ifstream in(file);
        if (!in) {
            error = "cannot read " + file.string();
            return std::nullopt;
        }
        // Parsing without exceptions yields a discarded value on bad JSON, which the next check
        // turns into an error.
        const json j = json::parse(in, nullptr, false);
        if (j.is_discarded() || !j.is_object()) {
            error = file.string() + " is not a JSON template";
            return std::nullopt;
        }
        // A template without "meta" passes null on, which is reported as missing, so each listed
        // name must be a hazard prop.
        auto prop = parseHazardProp(name, j.value("meta", json()), error);
        if (!prop) return std::nullopt;
        props.push_back(std::move(*prop));
    }
    return props;
}

}  // namespace levelgen
