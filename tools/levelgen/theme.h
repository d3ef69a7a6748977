#pragma once
// What the themes of both courses share: the stretch of the difficulty ramp that holds a piece,
// and the floor tile patterns with the bands each row of tiles is laid in.
#include <string>
#include <vector>

namespace levelgen {

// The last of `stretches` (in the order of their `fromPiece`) that starts at or before piece
// `number`; `base` before the first.
template <class Stretch>
const Stretch& stretchFor(const Stretch& base, const std::vector<Stretch>& stretches, int number) {
    const Stretch* found = &base;
    for (const Stretch& stretch : stretches)
        if (stretch.fromPiece <= number) found = &stretch;
    return *found;
}

// "stripes", "checker" or "lanes".
bool knownPattern(const std::string& pattern);

struct TileBand {
    float centre, width;  // across the floor, from its middle
    std::string colour;
};

// Row `row` of a floor `width` across in `pattern`: one whole band ("stripes"), two halves
// ("checker"), or side bands and a middle band ("lanes"). From row to row `first` and `second`
// swap; the lanes' middle takes `middle` on the rows whose sides are `second`.
std::vector<TileBand> tileBands(const std::string& pattern, float width, int row, const std::string& first,
                                const std::string& second, const std::string& middle);

}  // namespace levelgen
