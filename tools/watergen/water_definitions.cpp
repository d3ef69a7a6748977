/*
 * Loads the water definitions from JSON and checks them on the way, so a caller gets either a
 * complete set or nullopt with a message. The palette is read before the themes because each theme
 * starts as a copy of it, and the start of each stretch is checked against the one before. Section
 * lists and hazard props follow. Lookups on the result pick a theme by piece number and a colour
 * by name.
 */
#include "tools/watergen/water_definitions.h"

#include <filesystem>
#include <fstream>

#include "tools/levelgen/hazard_catalogue.h"
#include "tools/levelgen/theme.h"

namespace watergen {
namespace {

// The definitions file is read unordered; the pieces it leads to are ordered (levelgen::Json).
using DefinitionsJson = nlohmann::json;

// The kinds a level may list; a name not in this table makes the whole load fail.
constexpr const char* kSections[] = {"island", "board", "turn", "gap", "narrow", "rails", "hazard"};

// A missing key counts as success and leaves the default in `out`; false means the key is there
// but is not a pair of numbers, and `out` is untouched then too.
bool readRange(const DefinitionsJson& j, const char* key, levelgen::Range& out) {
    if (!j.contains(key)) return true;
    const DefinitionsJson& r = j[key];
    if (!r.is_array() || r.size() != 2 || !r[0].is_number() || !r[1].is_number()) return false;
    out = {r[0].get<float>(), r[1].get<float>()};
    return true;
}

// A theme's members over `theme`: "fromPiece", "planks", "decor", and colours by name.
bool readTheme(const DefinitionsJson& j, WaterTheme& theme, const std::string& where, std::string& error) {
    if (!j.is_object()) {
        error = where + " must be an object";
        return false;
    }
    for (const auto& [key, value] : j.items()) {
        // The expected type depends on the key: an integer for "fromPiece", a text for everything
        // else.
        if (key == "fromPiece" ? !value.is_number_integer() : !value.is_string()) {
            error = where + "." + key + (key == "fromPiece" ? " must be a piece number" : " must be a text");
            return false;
        }
        if (key == "fromPiece") {
            theme.fromPiece = value.get<int>();
        } else if (key == "planks") {
            theme.planks = value.get<std::string>();
        } else if (key == "decor") {
            theme.decor = value.get<std::string>();
        } else {
            // Any other key is taken as a colour name, and replaces an inherited colour of that
            // name.
            theme.colours[key] = value.get<std::string>();
        }
    }
    // Checked after the merge, so the values tested are the final ones, whether given here or
    // inherited.
    if (!levelgen::knownPattern(theme.planks)) {
        error = where + ".planks must be stripes, checker or lanes";
        return false;
    }
    if (theme.decor != "palms" && theme.decor != "reef" && theme.decor != "harbour") {
        error = where + ".decor must be palms, reef or harbour";
        return false;
    }
    return true;
}

}  // namespace

const std::string& WaterTheme::colour(const std::string& name) const {
    // Static because the function returns a reference, which must stay valid after the call when
    // the name is not found.
    static const std::string kFallback = "#FF00FF";
    const auto it = colours.find(name);
    return it == colours.end() ? kFallback : it->second;
}

const WaterTheme& WaterDefinitions::themeFor(int number) const {
    return levelgen::stretchFor(palette, themes, number);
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
    // With exceptions switched off, malformed text gives a discarded value, which the next test
    // turns into an error message.
    const DefinitionsJson j = DefinitionsJson::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = file + " is not a JSON object";
        return std::nullopt;
    }
    WaterDefinitions d;
    // Wrong types and missing required members below throw from the JSON library; the catch turns
    // them into `error`.
    try {
        d.seed = j.value("seed", 1u);
        d.firstPiece = j.value("firstPiece", 2);
        if (j.contains("origin")) {
            const DefinitionsJson& o = j["origin"];
            d.origin = {o.at(0).get<float>(), o.at(1).get<float>(), o.at(2).get<float>()};
        }
        const DefinitionsJson widths = j.value("widths", DefinitionsJson::object());
        if (!readRange(widths, "island", d.islandWidth) || !readRange(widths, "board", d.boardWidth)) {
            error = file + ": widths need [first, last] pairs";
            return std::nullopt;
        }
        // Set before the palette is read, so it starts at the first piece unless the palette gives
        // its own "fromPiece".
        d.palette.fromPiece = d.firstPiece;
        if (!readTheme(j.value("palette", DefinitionsJson::object()), d.palette, file + ": palette", error))
            return std::nullopt;
        for (const DefinitionsJson& t : j.value("themes", DefinitionsJson::array())) {
            const std::string where = file + ": themes[" + std::to_string(d.themes.size()) + "]";
            // Copied from the palette and not from the previous theme, so a change made by one
            // stretch does not carry into the next.
            WaterTheme theme = d.palette;
            if (!readTheme(t, theme, where, error)) return std::nullopt;
            const int previous = d.themes.empty() ? d.palette.fromPiece : d.themes.back().fromPiece;
            // Starts must strictly rise: after a palette from piece 2, themes at 5 and 9 pass,
            // while 5 and 5 fail. A theme that leaves out "fromPiece" inherits the palette's and
            // fails here as well.
            if (theme.fromPiece <= previous) {
                error = where + ".fromPiece must come after the stretch before it";
                return std::nullopt;
            }
            d.themes.push_back(std::move(theme));
        }
        // "levels" is required: at() throws when it is missing, while the optional members above
        // fall back to defaults.
        for (const DefinitionsJson& level : j.at("levels")) {
            std::vector<std::string> kinds = level.get<std::vector<std::string>>();
            for (const std::string& kind : kinds)
                if (!knownSection(kind)) {
                    // The levels accepted so far give the piece number: with firstPiece 2 and two
                    // levels stored, the fault is in piece 4.
                    error = file + ": unknown section \"" + kind + "\" in piece " +
                            std::to_string(d.firstPiece + static_cast<int>(d.levels.size()));
                    return std::nullopt;
                }
            d.levels.push_back(std::move(kinds));
        }
        const DefinitionsJson hazards = j.value("hazards", DefinitionsJson::object());
        const auto names = hazards.value("props", std::vector<std::string>{});
        // Without props no folder is needed; once props are named, a missing "folder" is an error.
        if (!names.empty()) {
            // Resolved against the definitions file, so the working directory plays no part beyond
            // finding that file.
            const auto folder =
                std::filesystem::path(file).parent_path() / hazards.at("folder").get<std::string>();
            auto props = levelgen::loadHazardProps(folder.string(), names, error);
            if (!props) return std::nullopt;
            d.hazards = std::move(*props);
        }
    } catch (const DefinitionsJson::exception& e) {
        error = file + ": " + e.what();
        return std::nullopt;
    }
    // An empty "levels" array passes the loop above without a round, so it is caught here.
    if (d.levels.empty()) {
        error = file + ": no levels";
        return std::nullopt;
    }
    return d;
}

}  // namespace watergen
