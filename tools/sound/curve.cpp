/*
 * Finds the two breakpoints around a time and blends their values, and tests whether a curve stays
 * above zero.
 */
#include "tools/sound/curve.h"

#include <algorithm>
#include <cmath>

namespace tools::sound {

double Curve::at(double seconds) const {
    if (points_.empty()) return 0.0;
    if (seconds <= points_.front().first) return points_.front().second;
    if (seconds >= points_.back().first) return points_.back().second;
    const auto next = std::upper_bound(points_.begin(), points_.end(), seconds,
                                       [](double t, const auto& point) { return t < point.first; });
    const auto& [t1, v1] = *next;
    const auto& [t0, v0] = *(next - 1);
    const double u = t1 > t0 ? (seconds - t0) / (t1 - t0) : 1.0;
    // Equal ratios in equal times: halfway from 100 to 400 gives 200, not 250. It needs values
    // above zero, which isPositive() lets a caller check.
    if (blend_ == Blend::Geometric) return v0 * std::pow(v1 / v0, u);
    return v0 + (v1 - v0) * u;
}

bool Curve::isPositive() const {
    return std::all_of(points_.begin(), points_.end(), [](const auto& point) { return point.second > 0.0; });
}

}  // namespace tools::sound
