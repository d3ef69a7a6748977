#pragma once
// The committed module definitions the level generator builds every sky piece from: the module
// kinds with their weights, first piece and sizes, the finales, the difficulty ramp, the height
// waves of the ring of start poses, the palette and the themes of later pieces.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace levelgen {

struct Range {
    float min = 0, max = 0;
};

struct ModuleDef {
    std::string kind;
    float weight = 1;
    int minPiece = 1;
    Range length;
    Range offset;  // curve: lateral swing
    float bank = 0;
    Range rise;                          // ramp: height change
    float stepRun = 2, stepDrop = 0.3f;  // stairs: one step
    float radius = 0;
    float mouth = 0;
    Range gap;
    float drop = 0;
};

struct FinaleDef {
    std::string kind;  // "sprint" or "spin"
    int minPiece = 1;
    int every = 4;
    int phase = 0;
    float length = 26;
    float radius = 2.4f;
    float chute = 0;  // enclosed run after it that settles the ball before the closing lane
};

struct HeightWave {
    int cycles = 1;  // waves around the whole ring
    float amplitude = 0;
    float phase = 0;
};

struct RampDef {
    float openingLength = 320, shortLength = 150, longLength = 400;
    float wideLane = 7, narrowLane = 4.2f;
    float wideBridge = 3.6f, narrowBridge = 2.6f;
    int breatherEvery = 10;
};

// A hazard prop the generator may place, as the "meta" block of its template describes it:
// where a placement stands (mount height, footprint, how it spans the lane, centred or against
// one rail), which sections and lane widths suit it, how much it weighs on the difficulty ramp,
// and the timing of its cycle from an easy to a hard piece.
struct HazardProp {
    std::string name;             // the template "Props/<name>"
    float height = 0;             // of the template root above the floor
    float across = 1, along = 1;  // footprint at scale 1, metres
    std::vector<std::string> sections;
    Range lane{0, 100};       // lane widths it suits
    std::string span;         // "across": scaled across to the lane; "uniform": scaled down to fit
    float spanExtra = 0;      // "across": metres wider than the lane (posts outside the floor)
    bool side = false;        // stands against one rail, leaving the other side free
    float wallInset = 0;      // "side": metres of its footprint set into the rail
    float yaw = 0;            // turn of the template about the floor normal, degrees
    float weight = 0.5f;      // difficulty of one placement, 0 (gentle) to 1 (hard)
    bool catchPlane = false;  // loose physics parts leave the course and need catching
    bool lethal = true;       // has parts tagged "broken" (else it only pushes)
    int cluster = 0;          // loose props: placed as a pile of this many
    nlohmann::json tuning;    // {"<component override>": {"<field>": [easy, hard]}}
    nlohmann::json phase;     // {"<component override>": {"<field>": [min, max]}}, drawn per placement

    bool suits(const std::string& section, float width) const;
};

// How hazards fill a piece's slots along the ramp: none before `firstPiece`, then a budget of
// prop weights and a heaviest prop that both grow with the difficulty; breathers stay light.
struct HazardRamp {
    std::string folder;  // prop templates, relative to the definitions file
    std::vector<std::string> props;
    int firstPiece = 3;
    Range budget{0.3f, 3.5f};
    Range heaviest{0.3f, 1.0f};
    Range fill{0.5f, 0.95f};  // chance that a slot is used while budget remains
    float breatherBudget = 0.35f;
    float breatherHeaviest = 0.35f;
};

// A course prop that moves the floor or pushes the ball, placed by the rules of its kind (see
// mover_slots.h): the section it needs, the piece that introduces it, how likely it is on a
// suitable section after that, and its placement fields from an easy to a hard piece.
struct MoverKind {
    std::string kind;     // "bumpers", "plates", "shuttle", "jumpPad", "seesaw", "gust", ...
    std::string prop;     // the template "Props/<prop>"
    std::string section;  // "track", "bridge" or "crossing"
    int firstPiece = 1;
    int every = 0;  // also opens every this many pieces after the first (0: never)
    float weight = 1;
    nlohmann::json tuning;  // {"<component override>": {"<field>": [easy, hard]}}
};

struct MoverRamp {
    Range chance{0.3f, 0.7f};  // that a bridge clear of hazards carries one, by difficulty
    std::vector<MoverKind> kinds;
};

// The look of a stretch of the difficulty ramp: colours, the floor's tile pattern and what
// floats round the course.
struct Palette {
    int fromPiece = 1;                // the first piece that wears it
    std::string pattern = "stripes";  // floor tiles: "stripes", "checker" or "lanes"
    std::string decor = "clouds";     // round the course: "clouds", "meadow" or "crystals"
    std::vector<std::string> tiles;
    std::string tileSecond;
    std::vector<std::string> rails;
    std::string gateGlow, pipe, cloud, grass;
    std::vector<std::string> rock;
};

struct Definitions {
    uint32_t seed = 1;
    int pieces = 150;
    std::vector<HeightWave> heightWaves;
    RampDef ramp;
    std::vector<ModuleDef> modules;
    std::vector<FinaleDef> finales;
    HazardRamp hazardRamp;
    std::vector<HazardProp> hazards;  // read from the prop templates by loadDefinitions
    MoverRamp movers;
    Palette palette;
    std::vector<Palette> themes;  // later stretches of the ramp, by `fromPiece`; each starts as `palette`

    const ModuleDef* module(const std::string& kind) const;
    // The theme whose stretch holds piece `number` (the base palette before the first theme).
    const Palette& paletteFor(int number) const;
};

// Reads the definitions; nullopt with `error` naming the faulty member. Only loadDefinitions
// reads the hazard props (from the prop folder next to the definitions file).
std::optional<Definitions> parseDefinitions(const nlohmann::json& json, std::string& error);
std::optional<Definitions> loadDefinitions(const std::string& file, std::string& error);

}  // namespace levelgen
