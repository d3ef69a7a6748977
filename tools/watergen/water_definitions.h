#pragma once
// The committed definitions of the water pieces: where every piece lies on the sea, the widths
// from the first piece to the last, the sky hazards that may stand on a water course, the themes
// the pieces wear along the difficulty ramp, and each piece's authored order of sections (the
// ramp over the course).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "tools/levelgen/definitions.h"

namespace watergen {

// The look of a stretch of the ramp: named colours, the pattern the boardwalk planks are laid in
// ("stripes", "checker" or "lanes") and what stands round the islands ("palms", "reef" or
// "harbour"). Only looks: a theme never moves, adds or removes a solid part.
struct WaterTheme {
    int fromPiece = 2;  // the first piece that wears it
    std::string planks = "stripes";
    std::string decor = "palms";
    std::map<std::string, std::string> colours;

    const std::string& colour(const std::string& name) const;
};

struct WaterDefinitions {
    uint32_t seed = 1;
    engine::Vec3 origin{0};                                     // world position of every piece's root
    int firstPiece = 2;                                         // number of the first piece ("Water_Level2")
    levelgen::Range islandWidth{9, 7}, boardWidth{4.6f, 2.8f};  // at the first piece, at the last
    std::vector<levelgen::HazardProp> hazards;
    WaterTheme palette;              // the first pieces' look
    std::vector<WaterTheme> themes;  // later stretches, by `fromPiece`; each starts as `palette`
    std::vector<std::vector<std::string>> levels;  // section kinds of each piece, in order

    const WaterTheme& themeFor(int number) const;
};

// Section kinds a piece may list.
bool knownSection(const std::string& kind);

// Reads the definitions and the hazard props they name (from the folder next to the file);
// nullopt with `error` naming the faulty member.
std::optional<WaterDefinitions> loadWaterDefinitions(const std::string& file, std::string& error);

}  // namespace watergen
