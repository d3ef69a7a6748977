#pragma once
// A value that may change over the life of a sound event: a constant or breakpoints in seconds
// from the event's start, held flat before the first and after the last point.
#include <utility>
#include <vector>

namespace tools::sound {

class Curve {
public:
    enum class Blend { Linear, Geometric };

    Curve() = default;
    Curve(double constant) : points_{{0.0, constant}} {}
    Curve(std::vector<std::pair<double, double>> points, Blend blend)
        : points_(std::move(points)), blend_(blend) {}

    double at(double seconds) const;
    bool isConstant() const { return points_.size() <= 1; }
    double first() const { return points_.empty() ? 0.0 : points_.front().second; }
    // Every value is above zero (frequencies, cutoffs and ratios must be).
    bool isPositive() const;

private:
    std::vector<std::pair<double, double>> points_{{0.0, 0.0}};
    Blend blend_ = Blend::Linear;
};

}  // namespace tools::sound
