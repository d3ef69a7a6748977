#pragma once
// Colours and the paints that fill shapes and text: a flat colour or a linear or radial gradient,
// evaluated in the shape's local frame.
#include <string_view>
#include <vector>

#include "tools/sprites/geometry.h"

namespace tools::sprites {

// Straight (not premultiplied) colour, each channel 0…1.
struct Colour {
    double r = 0.0, g = 0.0, b = 0.0, a = 1.0;
};

// "#RRGGBB" or "#RRGGBBAA"; throws std::invalid_argument on anything else.
Colour parseColour(std::string_view text);

struct GradientStop {
    double at = 0.0;
    Colour colour;
};

struct Paint {
    enum class Kind { Solid, Linear, Radial };
    Kind kind = Kind::Solid;
    Colour colour;
    Point from{0.0, 0.0}, to{0.0, 1.0};  // linear: the line the stops run along
    Point centre{0.0, 0.0};              // radial
    double radius = 1.0;
    std::vector<GradientStop> stops;  // sorted by `at`

    // The colour at a local point; gradients blend premultiplied so fades to clear keep their hue.
    Colour at(Point local) const;
};

}  // namespace tools::sprites
