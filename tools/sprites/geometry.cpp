/*
 * Computes signed distances, bounds and outline points for the sprite shapes. A canvas point is
 * taken back into the shape's local frame, measured there by the formula for its kind, and scaled
 * to canvas pixels; coverageOf then turns such a distance into edge coverage. Bounds go the other
 * way, from a local box out through the transform. Stars, arcs and sectors have no formula of
 * their own: they become point lists measured as polygons or strokes.
 */
#include "tools/sprites/geometry.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace tools::sprites {
namespace {

constexpr double pi = 3.14159265358979323846;

double radians(double degrees) {
    return degrees * pi / 180.0;
}

double roundRectDistance(Point p, Point centre, Point half, double radius) {
    // A radius larger than the shorter half side would turn the corners inside out, so it is
    // capped there.
    const double r = std::min({radius, half.x, half.y});
    // Symmetry folds all four corners into one. With half (10, 5), radius 2 and a point 13 to the
    // right of the centre, q is (5, -3) and the result is 5 + 0 - 2 = 3.
    const Point q = glm::abs(p - centre) - half + r;
    const Point outside = glm::max(q, Point(0.0));
    return glm::length(outside) + std::min(std::max(q.x, q.y), 0.0) - r;
}

// Close to exact near the edge, which is all the coverage ramp needs.
double ellipseDistance(Point p, Point centre, Point radii) {
    const Point q = p - centre;
    const double k0 = glm::length(q / radii);
    const double k1 = glm::length(q / (radii * radii));
    // At the exact centre the formula would be 0 / 0; the nearest edge is the smaller radius away.
    if (k1 == 0.0) return -std::min(radii.x, radii.y);
    return k0 * (k0 - 1.0) / k1;
}

double polygonDistance(Point p, const std::vector<Point>& v) {
    double best = glm::dot(p - v[0], p - v[0]);
    double sign = 1.0;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const Point e = v[j] - v[i];
        const Point w = p - v[i];
        const Point b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0, 1.0);
        best = std::min(best, glm::dot(b, b));
        // Even-odd test along a ray to the right: each edge crossed flips the sign, so winding
        // direction does not matter. Pairing >= with < counts a vertex shared by two edges once.
        const bool above = p.y >= v[i].y, below = p.y<v[j].y, left = e.x * w.y> e.y * w.x;
        if ((above && below && left) || (!above && !below && !left)) sign = -sign;
    }
    return sign * std::sqrt(best);
}

double segmentDistance2(Point p, Point a, Point b) {
    const Point pa = p - a, ba = b - a;
    const double length2 = glm::dot(ba, ba);
    // A zero-length segment, from a repeated point, is measured as its start point instead of
    // dividing by zero.
    const double along = length2 > 0.0 ? std::clamp(glm::dot(pa, ba) / length2, 0.0, 1.0) : 0.0;
    const Point off = pa - ba * along;
    return glm::dot(off, off);
}

double strokeDistance(Point p, const std::vector<Point>& v, bool closed, double width) {
    // Starting from the first point lets a one-point stroke draw as a dot of diameter `width`.
    // Squared distances are compared so that one root at the end is enough.
    double best = glm::dot(p - v[0], p - v[0]);
    for (size_t i = 1; i < v.size(); ++i) best = std::min(best, segmentDistance2(p, v[i - 1], v[i]));
    if (closed && v.size() > 2) best = std::min(best, segmentDistance2(p, v.back(), v.front()));
    return std::sqrt(best) - width / 2.0;
}

double localDistance(const Shape& s, Point p) {
    switch (s.kind) {
        case ShapeKind::RoundRect:
            return roundRectDistance(p, s.centre, s.half, s.radius);
        case ShapeKind::Circle:
            return glm::length(p - s.centre) - s.radius;
        case ShapeKind::Ellipse:
            return ellipseDistance(p, s.centre, s.half);
        case ShapeKind::Ring:
            // For radius 10 and width 4, a point 13 from the centre gives |13 - 10| - 2 = 1, just
            // outside the band.
            return std::abs(glm::length(p - s.centre) - s.radius) - s.width / 2.0;
        case ShapeKind::Polygon:
            return polygonDistance(p, s.points);
        case ShapeKind::Stroke:
            return strokeDistance(p, s.points, s.closed, s.width);
    }
    return 1e9;
}

}  // namespace

// Leaves out `round`, which boundsOf adds. Polygons and strokes need at least one point.
Box localBoundsOf(const Shape& s) {
    switch (s.kind) {
        case ShapeKind::RoundRect:
        case ShapeKind::Ellipse:
            return {s.centre - s.half, s.centre + s.half};
        case ShapeKind::Circle:
            return {s.centre - s.radius, s.centre + s.radius};
        case ShapeKind::Ring:
            return {s.centre - s.radius - s.width / 2.0, s.centre + s.radius + s.width / 2.0};
        case ShapeKind::Polygon:
        case ShapeKind::Stroke: {
            Box box{s.points[0], s.points[0]};
            for (const Point& p : s.points) box = box.united({p, p});
            return s.kind == ShapeKind::Stroke ? box.grown(s.width / 2.0) : box;
        }
    }
    return {};
}

Transform::Transform(double scale, double degrees, Point offset)
    : scale_(scale),
      degrees_(degrees),
      offset_(offset),
      cosine_(std::cos(radians(degrees))),
      sine_(std::sin(radians(degrees))) {}

Point Transform::apply(Point local) const {
    const Point scaled = local * scale_;
    return Point(scaled.x * cosine_ - scaled.y * sine_, scaled.x * sine_ + scaled.y * cosine_) + offset_;
}

Point Transform::invert(Point canvas) const {
    // Undoes apply() in reverse order: shift, turn, then scale, which must not be zero.
    const Point q = canvas - offset_;
    return Point(q.x * cosine_ + q.y * sine_, -q.x * sine_ + q.y * cosine_) / scale_;
}

Transform Transform::within(const Transform& outer) const {
    // Scales multiply and angles add because a uniform scale commutes with a turn. Scale 2 at (3,
    // 0) inside scale 0.5 at (10, 0) gives scale 1 at (11.5, 0).
    return {scale_ * outer.scale_, degrees_ + outer.degrees_, outer.apply(offset_)};
}

Box Box::united(const Box& other) const {
    return {glm::min(min, other.min), glm::max(max, other.max)};
}

// Boxes that do not overlap give a result whose min exceeds its max.
Box Box::intersected(const Box& other) const {
    return {glm::max(min, other.min), glm::min(max, other.max)};
}

double distanceAt(const Shape& shape, Point canvas) {
    // `round` is in local units, so it comes off before scaling: local distance 5, round 1 and
    // scale 2 give 8.
    return (localDistance(shape, shape.transform.invert(canvas)) - shape.round) * shape.transform.scale();
}

Box boundsOf(const Shape& shape) {
    const Box local = localBoundsOf(shape).grown(shape.round);
    // All four corners are needed because a turn can make any of them an extreme; a square of half
    // size 10 turned by 45 degrees reaches about 14.14.
    const Point corners[] = {local.min, {local.max.x, local.min.y}, local.max, {local.min.x, local.max.y}};
    Box box{shape.transform.apply(corners[0]), shape.transform.apply(corners[0])};
    for (const Point& corner : corners) {
        const Point p = shape.transform.apply(corner);
        box = box.united({p, p});
    }
    return box;
}

double coverageOf(double distance) {
    return std::clamp(0.5 - distance, 0.0, 1.0);
}

Point onCircle(Point centre, double radius, double degrees) {
    const double a = radians(degrees);
    return centre + Point(std::sin(a), -std::cos(a)) * radius;
}

std::vector<Point> starPoints(Point centre, int tips, double outer, double inner, double degrees) {
    std::vector<Point> points;
    for (int i = 0; i < tips * 2; ++i)
        points.push_back(onCircle(centre, i % 2 == 0 ? outer : inner, degrees + 180.0 * i / tips));
    return points;
}

std::vector<Point> arcPoints(Point centre, double radius, double from, double to) {
    // Pieces span at most 3 degrees, so a quarter circle gets 30 steps and 31 points. At radius
    // 100 the chords stray less than 0.04 pixels from the true arc.
    const int steps = std::max(2, static_cast<int>(std::ceil(std::abs(to - from) / 3.0)));
    std::vector<Point> points;
    for (int i = 0; i <= steps; ++i)
        points.push_back(onCircle(centre, radius, from + (to - from) * i / steps));
    return points;
}

std::vector<Point> sectorPoints(Point centre, double radius, double inner, double from, double to) {
    std::vector<Point> points = arcPoints(centre, radius, from, to);
    if (inner <= 0.0) {
        points.push_back(centre);
        return points;
    }
    // The inner arc runs backwards so that the joined points go once round the slice without
    // crossing over.
    const std::vector<Point> back = arcPoints(centre, inner, to, from);
    points.insert(points.end(), back.begin(), back.end());
    return points;
}

}  // namespace tools::sprites
