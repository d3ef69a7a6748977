/*
 * Checks pattern names and turns a pattern, a floor width and a row number into that row's
 * coloured bands.
 */
#include "tools/levelgen/theme.h"

namespace levelgen {

bool knownPattern(const std::string& pattern) {
    return pattern == "stripes" || pattern == "checker" || pattern == "lanes";
}

std::vector<TileBand> tileBands(const std::string& pattern, float width, int row, const std::string& first,
                                const std::string& second, const std::string& middle) {
    const bool odd = row % 2 != 0;
    const std::string& a = odd ? second : first;
    const std::string& b = odd ? first : second;
    if (pattern == "checker") return {{-width * 0.25f, width * 0.5f, a}, {width * 0.25f, width * 0.5f, b}};
    if (pattern == "lanes") {
        // On a floor 10 wide the sides are 3 wide, centred at -3.5 and 3.5, which leaves 4 for the
        // middle.
        const float side = width * 0.3f;
        return {{-(width - side) * 0.5f, side, a},
                {0, width - 2 * side, odd ? middle : second},
                {(width - side) * 0.5f, side, a}};
    }
    // Stripes, and also a name knownPattern() would refuse.
    return {{0, width, a}};
}

}  // namespace levelgen
