#pragma once
// A sprite as its committed definition describes it: a canvas size, optional 9-slice borders and
// layers drawn bottom to top. Groups of the definitions are already expanded into plain layers.
#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "tools/sprites/geometry.h"
#include "tools/sprites/paint.h"

namespace tools::sprites {

// A definition that cannot be drawn; the message names the sprite and the field.
class DefinitionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Outline {
    double width = 0.0;
    Paint paint;
    bool inside = false;  // a band inside the edge instead of a rim around it
};

struct Shadow {
    Point offset{0.0, 0.0};
    double blur = 0.0;    // standard deviation in pixels
    double spread = 0.0;  // grows the shadow's shape before the blur
    Colour colour;
};

struct ShapeLayer {
    Shape shape;
    std::optional<Paint> fill;
    std::optional<Outline> outline;
    std::optional<Shadow> shadow;       // cast below the shape
    std::optional<Shadow> innerShadow;  // inside the shape, from its edge
    std::vector<Shape> clips;           // the layer shows only inside every one of these
    std::vector<Shape> cuts;            // holes: the layer shows nowhere inside these
    double opacity = 1.0;
};

struct TextLayer {
    std::string text;
    Point at{0.0, 0.0};  // centre of the ink, local
    double size = 40.0;
    double bold = 0.0;      // pixels the glyphs grow by
    double maxWidth = 0.0;  // a wider line shrinks to fit; 0 keeps the size
    Paint fill;
    std::optional<Outline> outline;
    std::optional<Shadow> shadow;
    Transform transform;  // placement of the group it came from; scale and shift only
    double opacity = 1.0;
};

using Layer = std::variant<ShapeLayer, TextLayer>;

// 9-slice borders in pixels: left, bottom, right, top.
using SliceBorder = std::array<int, 4>;

struct SpriteDefinition {
    std::string name;
    int width = 0;
    int height = 0;
    std::optional<SliceBorder> slice;
    std::vector<Layer> layers;
};

struct SpriteSet {
    std::vector<SpriteDefinition> sprites;
};

}  // namespace tools::sprites
