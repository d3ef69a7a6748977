#include "tools/watergen/water_definitions.h"

#include <filesystem>
#include <fstream>

#include "tools/levelgen/hazard_catalogue.h"

namespace watergen {
namespace {

using Json = nlohmann::json;

constexpr const char* kSections[] = {"island", "board", "turn", "gap", "narrow", "rails", "hazard"};

bool readRange(const Json& j, const char* key, levelgen::Range& out) {
    if (!j.contains(key)) return true;
    const Json& r = j[key];
    if (!r.is_array() || r.size() != 2 || !r[0].is_number() || !r[1].is_number()) return false;
    out = {r[0].get<float>(), r[1].get<float>()};
    return true;
}

}  // namespace

const std::string& WaterDefinitions::colour(const std::string& name) const {
    static const std::string kFallback = "#FF00FF";
    const auto it = palette.find(name);
    return it == palette.end() ? kFallback : it->second;
}

bool knownSection(const std::string& kind) {
    for (const char* k : kSections)
        if (kind == k) return true;
    return false;
}

std::optional<WaterDefinitions> loadWaterDefinitions(const std::string& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot read " + file;
        return std::nullopt;
    }
    const Json j = Json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = file + " is not a JSON object";
        return std::nullopt;
    }
    WaterDefinitions d;
    try {
        d.seed = j.value("seed", 1u);
        d.firstPiece = j.value("firstPiece", 2);
        if (j.contains("origin")) {
            const Json& o = j["origin"];
            d.origin = {o.at(0).get<float>(), o.at(1).get<float>(), o.at(2).get<float>()};
        }
        const Json widths = j.value("widths", Json::object());
        if (!readRange(widths, "island", d.islandWidth) || !readRange(widths, "board", d.boardWidth)) {
            error = file + ": widths need [first, last] pairs";
            return std::nullopt;
        }
        const Json palette = j.value("palette", Json::object());
        for (const auto& [name, colour] : palette.items()) d.palette[name] = colour.get<std::string>();
        for (const Json& level : j.at("levels")) {
            std::vector<std::string> kinds = level.get<std::vector<std::string>>();
            for (const std::string& kind : kinds)
                if (!knownSection(kind)) {
                    error = file + ": unknown section \"" + kind + "\" in piece " +
                            std::to_string(d.firstPiece + static_cast<int>(d.levels.size()));
                    return std::nullopt;
                }
            d.levels.push_back(std::move(kinds));
        }
        const Json hazards = j.value("hazards", Json::object());
        const auto names = hazards.value("props", std::vector<std::string>{});
        if (!names.empty()) {
            const auto folder =
                std::filesystem::path(file).parent_path() / hazards.at("folder").get<std::string>();
            auto props = levelgen::loadHazardProps(folder.string(), names, error);
            if (!props) return std::nullopt;
            d.hazards = std::move(*props);
        }
    } catch (const Json::exception& e) {
        error = file + ": " + e.what();
        return std::nullopt;
    }
    if (d.levels.empty()) {
        error = file + ": no levels";
        return std::nullopt;
    }
    return d;
}

}  // namespace watergen
