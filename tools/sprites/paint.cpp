/*
 * Turns hex text into colours and works out a paint's colour at a point. For a gradient, the point
 * is first reduced to one position t, by projection for a linear one and by distance for a radial
 * one, and the stops are then blended at t. The blend relies on at least one stop and on stops
 * sorted by position.
 */
#include "tools/sprites/paint.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <stdexcept>
#include <string>

namespace tools::sprites {
namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

Colour along(const std::vector<GradientStop>& stops, double t) {
    if (t <= stops.front().at) return stops.front().colour;
    if (t >= stops.back().at) return stops.back().colour;
    // Here t lies strictly between the first and last stop, so the search ends at the last one at
    // the latest. Two stops both at 0.5 make a hard edge: 0.5 takes the first, anything above
    // starts from the second.
    size_t i = 1;
    while (stops[i].at < t) ++i;
    const GradientStop& a = stops[i - 1];
    const GradientStop& b = stops[i];
    const double k = b.at > a.at ? (t - a.at) / (b.at - a.at) : 0.0;
    const double alpha = a.colour.a + (b.colour.a - a.colour.a) * k;
    // Both sides are clear here, and mix would divide by zero.
    if (alpha <= 0.0) return {a.colour.r, a.colour.g, a.colour.b, 0.0};
    const auto mix = [&](double x, double y) {
        // Halfway from opaque red to clear black, alpha is 0.5 and red is (1 * 1 * 0.5 + 0) / 0.5
        // = 1, so the fade stays pure red.
        return (x * a.colour.a * (1 - k) + y * b.colour.a * k) / alpha;
    };
    return {mix(a.colour.r, b.colour.r), mix(a.colour.g, b.colour.g), mix(a.colour.b, b.colour.b), alpha};
}

}  // namespace

Colour parseColour(std::string_view text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        throw std::invalid_argument("colour \"" + std::string(text) + "\" is not #RRGGBB or #RRGGBBAA");
    double channels[4] = {0.0, 0.0, 0.0, 1.0};
    // Seven characters give three rounds and leave alpha at 1; nine give a fourth.
    for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        const int high = hexDigit(text[1 + i * 2]), low = hexDigit(text[2 + i * 2]);
        if (high < 0 || low < 0)
            throw std::invalid_argument("colour \"" + std::string(text) + "\" has a digit that is not hex");
        channels[i] = (high * 16 + low) / 255.0;
    }
    return {channels[0], channels[1], channels[2], channels[3]};
}

Colour Paint::at(Point local) const {
    switch (kind) {
        case Kind::Solid:
            return colour;
        case Kind::Linear: {
            const Point line = to - from;
            const double length2 = glm::dot(line, line);
            // For a line from (0, 0) to (0, 10), the point (3, 4) gives 40 / 100 = 0.4. A line
            // without length takes the first stop.
            return along(stops, length2 > 0.0 ? glm::dot(local - from, line) / length2 : 0.0);
        }
        case Kind::Radial:
            return along(stops, glm::length(local - centre) / radius);
    }
    return colour;
}

}  // namespace tools::sprites
