/*
 * Reads typed values out of JSON objects and builds paints, outlines and shadows from them. The
 * basic readers check presence and type before converting, and the composite readers are built on
 * them, passing the key along so that a failed check can name the field. `where` is the only state
 * and serves as the prefix of those messages. Gradient ends come either from the definition or
 * from the local box the caller hands in.
 */
#include "tools/sprites/json_fields.h"

#include <algorithm>

namespace tools::sprites {

using nlohmann::json;

void Fields::fail(const char* key, const std::string& problem) const {
    throw DefinitionError(where + " field \"" + key + "\" " + problem);
}

double Fields::number(const json& j, const char* key) const {
    // Presence is tested first because operator[] on a const object must not be given a key that
    // is absent.
    if (!j.contains(key)) fail(key, "is missing");
    if (!j[key].is_number()) fail(key, "must be a number");
    return j[key].get<double>();
}

double Fields::number(const json& j, const char* key, double fallback) const {
    // The fallback covers an absent key only; a key that is present with null or a string still
    // fails.
    return j.contains(key) ? number(j, key) : fallback;
}

double Fields::positive(const json& j, const char* key) const {
    const double value = number(j, key);
    // Written as a negation so that NaN would be refused too.
    if (!(value > 0.0)) fail(key, "must be above zero");
    return value;
}

std::string Fields::text(const json& j, const char* key) const {
    if (!j.contains(key) || !j[key].is_string()) fail(key, "must be a string");
    return j[key].get<std::string>();
}

Point Fields::point(const json& j, const char* key) const {
    const std::vector<double> xy = numbers(j, key, 2);
    return {xy[0], xy[1]};
}

std::vector<double> Fields::numbers(const json& j, const char* key, size_t count) const {
    // The count is exact, so point() can index both coordinates without checking again.
    if (!j.contains(key) || !j[key].is_array() || j[key].size() != count)
        fail(key, "must be a list of " + std::to_string(count) + " numbers");
    std::vector<double> out;
    for (const json& v : j[key]) {
        if (!v.is_number()) fail(key, "must be a list of " + std::to_string(count) + " numbers");
        out.push_back(v.get<double>());
    }
    return out;
}

std::vector<Point> Fields::points(const json& j, const char* key, size_t least) const {
    if (!j.contains(key) || !j[key].is_array() || j[key].size() < least)
        fail(key, "must be a list of at least " + std::to_string(least) + " points");
    std::vector<Point> out;
    for (const json& p : j[key]) {
        if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
            fail(key, "must hold [x, y] points");
        out.emplace_back(p[0].get<double>(), p[1].get<double>());
    }
    return out;
}

// Takes the colour value itself, not the object around it; `key` is used only for messages.
Colour Fields::colour(const json& j, const char* key) const {
    if (!j.is_string()) fail(key, "must be a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
    try {
        return parseColour(j.get<std::string>());
    } catch (const std::invalid_argument& error) {
        // Rethrown through fail() so the parser's complaint gains the layer and field name. fail()
        // does not return, so no value is needed after it.
        fail(key, error.what());
    }
}

std::vector<GradientStop> Fields::stops(const json& j, const char* key) const {
    // Two stops at least also keeps j.size() - 1 below from being zero. An absent "stops" arrives
    // here as null and is refused by the same test.
    if (!j.is_array() || j.size() < 2) fail(key, "needs a list of at least two stops");
    std::vector<GradientStop> out;
    for (size_t i = 0; i < j.size(); ++i) {
        if (j[i].is_array()) {
            if (j[i].size() != 2 || !j[i][0].is_number()) fail(key, "holds a stop that is not [at, colour]");
            out.push_back({j[i][0].get<double>(), colour(j[i][1], key)});
        } else {
            // A bare colour is placed by its index in the list: three of them sit at 0, 0.5 and 1.
            // Bare colours and [at, colour] pairs may be mixed as long as the positions never
            // fall.
            out.push_back({static_cast<double>(i) / (j.size() - 1), colour(j[i], key)});
        }
    }
    if (!std::is_sorted(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.at < b.at; }))
        fail(key, "has stops out of order");
    return out;
}

Paint Fields::paint(const json& j, const char* key, const Box& local) const {
    Paint p;
    if (j.is_string()) {
        p.colour = colour(j, key);
        return p;
    }
    if (!j.is_object()) fail(key, "must be a colour or a gradient");
    // These keys are tested first, so they win over "linear" and "radial", and "vertical" wins
    // over "horizontal".
    if (j.contains("vertical") || j.contains("horizontal")) {
        const bool vertical = j.contains("vertical");
        p.kind = Paint::Kind::Linear;
        p.stops = stops(j[vertical ? "vertical" : "horizontal"], key);
        p.from = local.min;
        // The ends share one coordinate, so the colour runs straight along the other axis. For a
        // box from (10, 20) to (50, 80), vertical runs from (10, 20) to (10, 80).
        p.to = vertical ? Point(local.min.x, local.max.y) : Point(local.max.x, local.min.y);
    } else if (j.contains("linear")) {
        p.kind = Paint::Kind::Linear;
        // Points after the first two are accepted and ignored.
        const std::vector<Point> ends = points(j, "linear", 2);
        p.from = ends[0];
        p.to = ends[1];
        p.stops = stops(j.value("stops", json()), key);
    } else if (j.contains("radial")) {
        p.kind = Paint::Kind::Radial;
        p.centre = point(j, "radial");
        p.radius = positive(j, "radius");
        p.stops = stops(j.value("stops", json()), key);
    } else {
        fail(key, "must be a colour, \"vertical\", \"horizontal\", \"linear\" or \"radial\"");
    }
    return p;
}

Outline Fields::outline(const json& j, const Box& local) const {
    if (!j.is_object()) fail("outline", "must be {\"width\", \"colour\"}");
    Outline o;
    o.width = positive(j, "width");
    if (!j.contains("colour")) fail("outline", "needs a \"colour\"");
    // The box is grown by the rim's width so the gradient spans the rim as well: a vertical one on
    // a rim of 3 starts 3 above the shape's box. The width must therefore be read first.
    o.paint = paint(j["colour"], "outline", local.grown(o.width));
    o.inside = j.value("inside", false);
    return o;
}

Shadow Fields::shadow(const json& j, const char* key) const {
    if (!j.is_object()) fail(key, "must be {\"offset\", \"blur\", \"colour\"}");
    Shadow s;
    // Offset, blur and spread default to zero; the colour alone is required.
    s.offset = j.contains("offset") ? point(j, "offset") : Point(0.0, 0.0);
    s.blur = number(j, "blur", 0.0);
    s.spread = number(j, "spread", 0.0);
    if (!j.contains("colour")) fail(key, "needs a \"colour\"");
    s.colour = colour(j["colour"], key);
    return s;
}

}  // namespace tools::sprites
