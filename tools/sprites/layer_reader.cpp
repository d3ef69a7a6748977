/*
 * Turns JSON layers into a flat list of shape and text layers, with groups and repeats expanded.
 * read() makes the copies, readOne() picks the kind of layer, and a "use" goes through
 * groupLayers(), which calls read() again for the group's own layers. The transform handed down
 * gathers the placements so far, so each layer ends up with its full path to the canvas. Results
 * are appended in definition order, and `where` grows with each group so errors show the route to
 * the faulty layer.
 */
#include "tools/sprites/layer_reader.h"

#include <cmath>

#include "tools/sprites/json_fields.h"

namespace tools::sprites {
namespace {

using nlohmann::json;

// Bounds the recursion: a group that uses itself, directly or through others, ends in an error
// instead of exhausting the stack.
constexpr int deepestNesting = 8;

// A turn about a point of the parent frame.
Transform turnAbout(Point around, double degrees) {
    const Transform turn{1.0, degrees, {0.0, 0.0}};
    // Shifts the pivot back to where it was before the turn. For pivot (10, 0) and 90 degrees, the
    // turn moves it to (0, 10), so the shift is (10, -10).
    return turn.shifted(around - turn.apply(around));
}

Shape readShape(const json& j, const Fields& f, const Transform& parent) {
    const std::string type = f.text(j, "type");
    Shape s;
    if (type == "roundRect") {
        const std::vector<double> rect = f.numbers(j, "rect", 4);
        s.kind = ShapeKind::RoundRect;
        // "rect" is left, top, width, height: [10, 20, 40, 30] gives half (20, 15) and centre (30,
        // 35). The centre needs `half` set first.
        s.half = Point(rect[2], rect[3]) / 2.0;
        s.centre = Point(rect[0], rect[1]) + s.half;
        s.radius = f.number(j, "radius", 0.0);
    } else if (type == "circle") {
        // No kind is set because Circle is the default of Shape.
        s.centre = f.point(j, "centre");
        s.radius = f.positive(j, "radius");
    } else if (type == "ellipse") {
        s.kind = ShapeKind::Ellipse;
        s.centre = f.point(j, "centre");
        s.half = f.point(j, "radii");
    } else if (type == "ring") {
        s.kind = ShapeKind::Ring;
        s.centre = f.point(j, "centre");
        s.radius = f.positive(j, "radius");
        s.width = f.positive(j, "width");
    } else if (type == "star") {
        s.kind = ShapeKind::Polygon;
        const int tips = static_cast<int>(f.positive(j, "tips"));
        s.points = starPoints(f.point(j, "centre"), tips, f.positive(j, "outer"), f.positive(j, "inner"),
                              f.number(j, "angle", 0.0));
    } else if (type == "polygon") {
        s.kind = ShapeKind::Polygon;
        s.points = f.points(j, "points", 3);
    } else if (type == "sector") {
        s.kind = ShapeKind::Polygon;
        s.points = sectorPoints(f.point(j, "centre"), f.positive(j, "radius"), f.number(j, "inner", 0.0),
                                f.number(j, "from"), f.number(j, "to"));
    } else if (type == "stroke") {
        s.kind = ShapeKind::Stroke;
        // A single point is enough, since strokeDistance() draws it as a round dot.
        s.points = f.points(j, "points", 1);
        s.width = f.positive(j, "width");
        s.closed = j.value("closed", false);
    } else if (type == "arc") {
        s.kind = ShapeKind::Stroke;
        s.points =
            arcPoints(f.point(j, "centre"), f.positive(j, "radius"), f.number(j, "from"), f.number(j, "to"));
        s.width = f.positive(j, "width");
    } else {
        throw DefinitionError(f.where + " field \"type\" has an unknown value \"" + type + "\"");
    }
    s.round = f.number(j, "round", 0.0);
    Transform own;
    if (j.contains("rotate")) {
        // The default pivot is the middle of the shape's bounds, so this must come after the
        // geometry has been read.
        const Box local = localBoundsOf(s);
        own = turnAbout(j.contains("around") ? f.point(j, "around") : (local.min + local.max) / 2.0,
                        f.number(j, "rotate"));
    }
    // The shape's own turn applies first, in the parent's frame, and the parent's placement after
    // it. Without "rotate" the shape simply takes the parent's transform.
    s.transform = own.within(parent);
    return s;
}

// Rims and shadows are sized in the group's own pixels, so they shrink and grow with it.
void scaleEffects(std::optional<Outline>& outline, std::optional<Shadow>& shadow, double scale) {
    if (outline) outline->width *= scale;
    if (shadow) {
        // The offset is scaled but not turned here, so a group's rotation leaves its direction
        // unchanged.
        shadow->offset *= scale;
        shadow->blur *= scale;
        shadow->spread *= scale;
    }
}

ShapeLayer readShapeLayer(const json& j, const Fields& f, const Transform& parent) {
    ShapeLayer layer;
    layer.shape = readShape(j, f, parent);
    // Gradients are laid out over the shape's box before any transform, and `round` does not widen
    // it.
    const Box local = localBoundsOf(layer.shape);
    if (j.contains("fill")) layer.fill = f.paint(j["fill"], "fill", local);
    if (j.contains("outline")) layer.outline = f.outline(j["outline"], local);
    if (j.contains("shadow")) layer.shadow = f.shadow(j["shadow"], "shadow");
    if (j.contains("innerShadow")) layer.innerShadow = f.shadow(j["innerShadow"], "innerShadow");
    const auto readMasks = [&](const char* key, std::vector<Shape>& into) {
        if (!j.contains(key)) return;
        // A single mask may be written without a list; it is wrapped so that both forms take the
        // same loop.
        const json shapes = j[key].is_array() ? j[key] : json::array({j[key]});
        for (const json& shape : shapes) {
            if (!shape.is_object())
                throw DefinitionError(f.where + " field \"" + key + "\" must hold shapes");
            // Masks are placed by the parent, not by the layer's own transform, so a "rotate" on
            // the layer leaves its clips and cuts unturned. A mask can carry its own "rotate".
            into.push_back(readShape(shape, f, parent));
        }
    };
    readMasks("clip", layer.clips);
    readMasks("cut", layer.cuts);
    layer.opacity = f.number(j, "opacity", 1.0);
    const double scale = layer.shape.transform.scale();
    // Must come after the outline was read, because its paint box is grown by the unscaled width
    // in local units.
    scaleEffects(layer.outline, layer.shadow, scale);
    std::optional<Outline> none;
    scaleEffects(none, layer.innerShadow, scale);
    if (!layer.fill && !layer.outline && !layer.shadow && !layer.innerShadow)
        throw DefinitionError(f.where + " has neither \"fill\", \"outline\" nor a shadow");
    return layer;
}

TextLayer readTextLayer(const json& j, const Fields& f, const Transform& parent) {
    // Whole turns count as no turn: two nested groups at 180 degrees add up to 360 and pass, while
    // 270 leaves a remainder of -90 and fails. The tolerance absorbs rounding in summed angles.
    if (std::abs(std::remainder(parent.degrees(), 360.0)) > 1e-9)
        throw DefinitionError(f.where + " is text inside a turned group; text is only moved and scaled");
    TextLayer layer;
    layer.text = f.text(j, "text");
    layer.at = f.point(j, "at");
    layer.size = f.positive(j, "size");
    layer.bold = f.number(j, "bold", 0.0);
    layer.maxWidth = f.number(j, "maxWidth", 0.0);
    // The text is not laid out yet, so its gradients span a square of one font size around `at`:
    // size 24 at y 50 runs from 38 to 62.
    const Box local{layer.at - layer.size / 2.0, layer.at + layer.size / 2.0};
    layer.fill = j.contains("fill") ? f.paint(j["fill"], "fill", local) : Paint{};
    if (j.contains("outline")) layer.outline = f.outline(j["outline"], local);
    if (j.contains("shadow")) layer.shadow = f.shadow(j["shadow"], "shadow");
    layer.opacity = f.number(j, "opacity", 1.0);
    // Position, size, bold and maximum width stay in the group's units and still need this
    // transform, while the outline and shadow below are already multiplied by its scale.
    layer.transform = parent;
    scaleEffects(layer.outline, layer.shadow, parent.scale());
    return layer;
}

}  // namespace

void LayerReader::read(const json& layer, const Transform& parent, const std::string& where,
                       std::vector<Layer>& out, int depth) const {
    if (!layer.is_object()) throw DefinitionError(where + " is not an object");
    if (!layer.contains("repeat")) return readOne(layer, parent, where, out, depth);
    const Fields f{where};
    const json& repeat = layer["repeat"];
    if (!repeat.is_object()) throw DefinitionError(where + " field \"repeat\" must be an object");
    const int count = static_cast<int>(f.positive(repeat, "count"));
    const double degrees = f.number(repeat, "rotate", 0.0);
    const Point around = repeat.contains("around") ? f.point(repeat, "around") : Point(0.0, 0.0);
    const Point step = repeat.contains("step") ? f.point(repeat, "step") : Point(0.0, 0.0);
    // Copy 0 stays where the layer was defined. With count 12 and rotate 30 the copies stand at 0,
    // 30 and so on up to 330 degrees. Copies share one depth, as repeating is not nesting.
    for (int k = 0; k < count; ++k) {
        // The shift comes after the turn, so the steps run in a straight line however far the
        // copies have turned.
        const Transform copy = turnAbout(around, degrees * k).shifted(step * static_cast<double>(k));
        readOne(layer, copy.within(parent), where, out, depth);
    }
}

void LayerReader::readOne(const json& j, const Transform& parent, const std::string& where,
                          std::vector<Layer>& out, int depth) const {
    const Fields f{where};
    const std::string type = f.text(j, "type");
    if (type == "text") {
        out.push_back(readTextLayer(j, f, parent));
    } else if (type == "use") {
        const std::string name = f.text(j, "group");
        const auto found = groups_.find(name);
        // Checked here as well as in groupLayers() because the group's "size" is needed first to
        // work out the placement.
        if (found == groups_.end()) throw DefinitionError(where + " uses an unknown group \"" + name + "\"");
        const Point size = f.point(*found, "size");
        const Transform turned{f.number(j, "scale", 1.0), f.number(j, "rotate", 0.0), {0.0, 0.0}};
        // "at" is where the middle of the group lands. For size (40, 20), scale 2 and at (100,
        // 100), the scaled middle is (40, 20), so the offset is (60, 80) and the group covers x 60
        // to 140 and y 80 to 120.
        const Transform placement = turned.shifted(f.point(j, "at") - turned.apply(size / 2.0));
        const std::vector<Layer> placed = groupLayers(name, placement.within(parent), where, depth + 1);
        out.insert(out.end(), placed.begin(), placed.end());
    } else {
        out.push_back(readShapeLayer(j, f, parent));
    }
}

std::vector<Layer> LayerReader::groupLayers(const std::string& name, const Transform& placement,
                                            const std::string& where, int depth) const {
    // Tested before any layer is read, so the group one level too deep adds nothing.
    if (depth > deepestNesting)
        throw DefinitionError(where + " nests groups deeper than " + std::to_string(deepestNesting) +
                              " (a group that uses itself?)");
    const auto found = groups_.find(name);
    if (found == groups_.end() || !found->is_object())
        throw DefinitionError(where + " uses an unknown group \"" + name + "\"");
    // A group without "layers" yields null and is refused below, while an empty list is accepted
    // and adds no layers.
    const json layers = found->value("layers", json());
    if (!layers.is_array()) throw DefinitionError("group \"" + name + "\" field \"layers\" must be a list");
    std::vector<Layer> out;
    // Layers are numbered from 1 in messages. The caller's `where` is nested inside the new one,
    // so a fault two groups down names both groups and the layer that began the chain.
    for (size_t i = 0; i < layers.size(); ++i)
        read(layers[i], placement,
             "group \"" + name + "\" layer " + std::to_string(i + 1) + " (in " + where + ")", out, depth);
    return out;
}

}  // namespace tools::sprites
