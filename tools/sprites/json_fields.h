#pragma once
// Typed reads of definition fields; every mistake names the layer and the field.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tools/sprites/definition.h"

namespace tools::sprites {

struct Fields {
    std::string where;

    double number(const nlohmann::json& j, const char* key) const;
    double number(const nlohmann::json& j, const char* key, double fallback) const;
    double positive(const nlohmann::json& j, const char* key) const;
    std::string text(const nlohmann::json& j, const char* key) const;
    Point point(const nlohmann::json& j, const char* key) const;
    std::vector<Point> points(const nlohmann::json& j, const char* key, size_t least) const;
    std::vector<double> numbers(const nlohmann::json& j, const char* key, size_t count) const;

    // A colour string, {"vertical": stops}, {"horizontal": stops} (across `local`),
    // {"linear": [from, to], "stops": …} or {"radial": centre, "radius": r, "stops": …}.
    Paint paint(const nlohmann::json& j, const char* key, const Box& local) const;
    Outline outline(const nlohmann::json& j, const Box& local) const;
    Shadow shadow(const nlohmann::json& j, const char* key) const;

private:
    [[noreturn]] void fail(const char* key, const std::string& problem) const;
    Colour colour(const nlohmann::json& j, const char* key) const;
    std::vector<GradientStop> stops(const nlohmann::json& j, const char* key) const;
};

}  // namespace tools::sprites
