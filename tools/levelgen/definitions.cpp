/*
 * Turns a JSON document into a Definitions value, or into nullopt plus one error text.
 * loadDefinitions parses the file and hands the document to parseDefinitions, which reads it block
 * by block, and then loads the hazard props if the document lists some. The Reader passed through
 * these steps shares the caller's error string, which doubles as the state of the parse: once it
 * holds text, later reads do nothing and the first message survives. Modules have to be read
 * before the lane check and before the movers, and the base palette before the themes, because
 * each of these looks at what was read earlier.
 */
#include "tools/levelgen/definitions.h"

#include <filesystem>
#include <fstream>

#include "tools/levelgen/hazard_catalogue.h"
#include "tools/levelgen/theme.h"

namespace levelgen {
namespace {

using nlohmann::json;

// Member reads that leave the default when a member is absent and report one of the wrong type.
class Reader {
public:
    // Keeps a reference to the caller's string, so that string must outlive the reader and be
    // empty at the start; leftover text counts as a failure and turns each read into a no-op.
    explicit Reader(std::string& error) : error_(error) {}
    bool ok() const { return error_.empty(); }

    // `where` is the path of the enclosing object, so a bad weight in the third module reports
    // "modules[2].weight has the wrong type". JSON numbers convert freely: 2.7 read into an int
    // becomes 2 without an error. An `object` that is not a JSON object contains no keys, so its
    // members keep their defaults.
    template <class T>
    void read(const json& object, const char* key, T& out, const std::string& where) {
        if (!ok() || !object.contains(key)) return;
        try {
            // The conversion throws before the assignment happens, so `out` still holds its
            // default after a failure.
            out = object.at(key).get<T>();
        } catch (const json::exception&) {
            error_ = where + "." + key + " has the wrong type";
        }
    }
    void range(const json& object, const char* key, Range& out, const std::string& where) {
        // Seeded with the current range, so an absent key passes the default through the same
        // checks and writes it back unchanged.
        std::vector<float> pair{out.min, out.max};
        read(object, key, pair, where);
        if (!ok()) return;
        // Equal ends pass, so [5, 5] fixes a value; [5, 3], [5] and [] are rejected.
        if (pair.size() != 2 || pair[0] > pair[1]) {
            error_ = where + "." + key + " must be [min, max]";
            return;
        }
        out = {pair[0], pair[1]};
    }
    void fail(std::string text) {
        // Only the first failure is kept, so checks may run after a failed read without hiding the
        // message that explains it.
        if (ok()) error_ = std::move(text);
    }

private:
    std::string& error_;
};

void readPalette(Reader& r, const json& p, Palette& palette, const std::string& where) {
    r.read(p, "fromPiece", palette.fromPiece, where);
    r.read(p, "pattern", palette.pattern, where);
    r.read(p, "decor", palette.decor, where);
    r.read(p, "tiles", palette.tiles, where);
    r.read(p, "tileSecond", palette.tileSecond, where);
    r.read(p, "rails", palette.rails, where);
    r.read(p, "gateGlow", palette.gateGlow, where);
    r.read(p, "pipe", palette.pipe, where);
    r.read(p, "cloud", palette.cloud, where);
    r.read(p, "rock", palette.rock, where);
    r.read(p, "grass", palette.grass, where);
    // Themes come in pre-filled from the base palette, so a theme that leaves these lists out
    // passes, while one that sets a list to [] fails.
    if (palette.tiles.empty() || palette.rails.empty() || palette.rock.empty())
        r.fail(where + " needs tiles, rails and rock colours");
    const auto oneOf = [](const std::string& v, std::initializer_list<const char*> names) {
        for (const char* n : names)
            if (v == n) return true;
        return false;
    };
    if (!knownPattern(palette.pattern)) r.fail(where + ".pattern must be stripes, checker or lanes");
    if (!oneOf(palette.decor, {"clouds", "meadow", "crystals"}))
        r.fail(where + ".decor must be clouds, meadow or crystals");
}

void readModule(Reader& r, const json& j, ModuleDef& m, const std::string& where) {
    r.read(j, "kind", m.kind, where);
    r.read(j, "weight", m.weight, where);
    r.read(j, "minPiece", m.minPiece, where);
    r.range(j, "length", m.length, where);
    r.range(j, "offset", m.offset, where);
    r.read(j, "bank", m.bank, where);
    r.range(j, "rise", m.rise, where);
    r.read(j, "stepRun", m.stepRun, where);
    r.read(j, "stepDrop", m.stepDrop, where);
    r.read(j, "radius", m.radius, where);
    r.read(j, "mouth", m.mouth, where);
    r.range(j, "gap", m.gap, where);
    r.read(j, "drop", m.drop, where);
    if (m.kind.empty()) r.fail(where + " has no kind");
    // planSections moves forward by the length drawn for each section; a maximum of 0 would leave
    // its loop standing still.
    if (m.length.max <= 0) r.fail(where + " has no length");
}

void readFinale(Reader& r, const json& j, FinaleDef& f, const std::string& where) {
    r.read(j, "kind", f.kind, where);
    r.read(j, "minPiece", f.minPiece, where);
    r.read(j, "every", f.every, where);
    r.read(j, "phase", f.phase, where);
    r.read(j, "length", f.length, where);
    r.read(j, "radius", f.radius, where);
    r.read(j, "chute", f.chute, where);
    // The kind is matched by name when sections are planned, where "spin" takes its width from the
    // radius.
    if (f.kind != "sprint" && f.kind != "spin") r.fail(where + ".kind must be sprint or spin");
    // pieceOutline takes the piece number modulo `every`, so 0 would divide by zero. The phase is
    // reduced the same way: every 4 with phase 5 gives 5 % 4 = 1 and matches pieces 5, 9, 13 and
    // so on, from minPiece up.
    if (f.every < 1) r.fail(where + ".every must be at least 1");
}

}  // namespace

const Palette& Definitions::paletteFor(int number) const {
    return stretchFor(palette, themes, number);
}

// Returns the first entry of that kind, or null. With duplicate kinds the later ones can still be
// drawn by pickModule, but lookups by name see the first. The pointer leads into `modules` and is
// invalid once that vector grows or the Definitions is destroyed.
const ModuleDef* Definitions::module(const std::string& kind) const {
    for (const auto& m : modules)
        if (m.kind == kind) return &m;
    return nullptr;
}

std::optional<Definitions> parseDefinitions(const json& j, std::string& error) {
    // Reader takes an empty string to mean success, so text from an earlier call would make this
    // parse fail at once.
    error.clear();
    if (!j.is_object()) {
        error = "the definitions are not a JSON object";
        return std::nullopt;
    }
    Definitions d;
    Reader r(error);
    r.read(j, "seed", d.seed, "definitions");
    r.read(j, "pieces", d.pieces, "definitions");
    if (d.pieces < 3) r.fail("definitions.pieces must be at least 3");

    if (j.contains("ring") && j["ring"].contains("heightWaves")) {
        std::vector<std::vector<float>> waves;
        r.read(j["ring"], "heightWaves", waves, "ring");
        for (const auto& w : waves) {
            // Waves arrive as plain float triples, so the cycle count is cut to a whole number:
            // [2.9, 4, 0] gives 2 cycles.
            if (w.size() != 3)
                r.fail("ring.heightWaves entries are [cycles, amplitude, phase]");
            else
                d.heightWaves.push_back({static_cast<int>(w[0]), w[1], w[2]});
        }
    }
    if (j.contains("ramp")) {
        const json& ramp = j["ramp"];
        r.read(ramp, "openingLength", d.ramp.openingLength, "ramp");
        r.read(ramp, "shortLength", d.ramp.shortLength, "ramp");
        r.read(ramp, "longLength", d.ramp.longLength, "ramp");
        r.read(ramp, "wideLane", d.ramp.wideLane, "ramp");
        r.read(ramp, "narrowLane", d.ramp.narrowLane, "ramp");
        r.read(ramp, "wideBridge", d.ramp.wideBridge, "ramp");
        r.read(ramp, "narrowBridge", d.ramp.narrowBridge, "ramp");
        r.read(ramp, "breatherEvery", d.ramp.breatherEvery, "ramp");
    }
    const json modules = j.value("modules", json::array());
    // Stops at the first bad entry. The half-read module is still appended, but the result is
    // dropped at the end because the reader has failed.
    for (std::size_t i = 0; i < modules.size() && r.ok(); ++i) {
        ModuleDef m;
        readModule(r, modules[i], m, "modules[" + std::to_string(i) + "]");
        d.modules.push_back(m);
    }
    // pickModule and planSections dereference the lane without a null check, so definitions
    // lacking one must not get through.
    if (!d.module("lane")) r.fail("definitions.modules needs a lane");
    const json finales = j.value("finales", json::array());
    for (std::size_t i = 0; i < finales.size() && r.ok(); ++i) {
        FinaleDef f;
        readFinale(r, finales[i], f, "finales[" + std::to_string(i) + "]");
        // Order matters: pieceOutline lets a later matching finale overwrite an earlier one, so
        // the last match in the list wins.
        d.finales.push_back(f);
    }
    if (j.contains("hazards")) {
        const json& h = j["hazards"];
        HazardRamp& ramp = d.hazardRamp;
        r.read(h, "folder", ramp.folder, "hazards");
        r.read(h, "props", ramp.props, "hazards");
        r.read(h, "firstPiece", ramp.firstPiece, "hazards");
        // range() refuses a descending pair, so the budget, heaviest prop and fill can rise or
        // stay flat from first to second value, but not fall.
        r.range(h, "budget", ramp.budget, "hazards");
        r.range(h, "heaviest", ramp.heaviest, "hazards");
        r.range(h, "fill", ramp.fill, "hazards");
        r.read(h, "breatherBudget", ramp.breatherBudget, "hazards");
        r.read(h, "breatherHeaviest", ramp.breatherHeaviest, "hazards");
        if (!ramp.props.empty() && ramp.folder.empty()) r.fail("hazards.props need a folder");
    }
    if (j.contains("movers")) {
        const json& m = j["movers"];
        r.range(m, "chance", d.movers.chance, "movers");
        const json kinds = m.value("kinds", json::array());
        for (std::size_t i = 0; i < kinds.size() && r.ok(); ++i) {
            const std::string where = "movers.kinds[" + std::to_string(i) + "]";
            MoverKind k;
            r.read(kinds[i], "kind", k.kind, where);
            r.read(kinds[i], "prop", k.prop, where);
            r.read(kinds[i], "section", k.section, where);
            r.read(kinds[i], "firstPiece", k.firstPiece, where);
            r.read(kinds[i], "every", k.every, where);
            r.read(kinds[i], "weight", k.weight, where);
            // Kept as raw JSON, so the fields inside it are not type-checked here.
            k.tuning = kinds[i].value("tuning", json::object());
            // The section is looked up among the modules already read, so a mover cannot name a
            // kind that no module provides.
            if (k.kind.empty() || k.prop.empty() || !d.module(k.section))
                r.fail(where + " needs a kind, a prop and a section that is a module");
            d.movers.kinds.push_back(std::move(k));
        }
    }
    if (j.contains("palette"))
        readPalette(r, j["palette"], d.palette, "palette");
    else
        r.fail("palette needs tiles, rails and rock colours");
    if (j.contains("themes")) {
        const json& themes = j["themes"];
        if (!themes.is_array()) r.fail("themes must be an array");
        for (std::size_t i = 0; r.ok() && i < themes.size(); ++i) {
            // Each theme starts from the base palette, not from the theme before it, so a colour
            // changed in one theme does not carry over into the next.
            Palette theme = d.palette;
            const std::string where = "themes[" + std::to_string(i) + "]";
            readPalette(r, themes[i], theme, where);
            const int previous = d.themes.empty() ? d.palette.fromPiece : d.themes.back().fromPiece;
            // Stretches must start at strictly rising pieces. After a base at 1 and a theme at 40,
            // another theme at 40 is refused and 41 is accepted. A theme without `fromPiece`
            // inherits the base's value and so fails here too.
            if (theme.fromPiece <= previous)
                r.fail(where + ".fromPiece must come after the stretch before it");
            d.themes.push_back(std::move(theme));
        }
    }
    if (!r.ok()) return std::nullopt;
    return d;
}

std::optional<Definitions> loadDefinitions(const std::string& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot read " + file;
        return std::nullopt;
    }
    // With exceptions switched off, a syntax error gives a discarded value instead of throwing,
    // which the next check turns into a message.
    const json j = json::parse(in, nullptr, false);
    if (j.is_discarded()) {
        error = file + " is not valid JSON";
        return std::nullopt;
    }
    auto defs = parseDefinitions(j, error);
    // Covers two cases: a failed parse, with `error` already set, and definitions that list no
    // props, which are complete with `hazards` empty.
    if (!defs || defs->hazardRamp.props.empty()) return defs;
    // The folder is resolved against the directory of the definitions file, not the working
    // directory: "props" named in "levels/course.json" becomes "levels/props".
    const auto folder = std::filesystem::path(file).parent_path() / defs->hazardRamp.folder;
    auto props = loadHazardProps(folder.string(), defs->hazardRamp.props, error);
    if (!props) return std::nullopt;
    defs->hazards = std::move(*props);
    return defs;
}

}  // namespace levelgen
