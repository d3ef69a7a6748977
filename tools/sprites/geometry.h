#pragma once
// Shapes as signed distances: negative inside, positive outside, in pixels. Every shape lives in
// its own local frame placed on the canvas by a transform, so groups can be moved, turned and
// scaled without losing their crisp edges.
#include <glm/vec2.hpp>
#include <vector>

namespace tools::sprites {

using Point = glm::dvec2;

// Local to canvas: uniform scale, then a turn (degrees, clockwise on screen), then a shift. The
// turn's cosine and sine are worked out once, since every pixel of a shape goes through them.
class Transform {
public:
    Transform() = default;
    Transform(double scale, double degrees, Point offset);

    double scale() const { return scale_; }
    double degrees() const { return degrees_; }
    const Point& offset() const { return offset_; }
    Transform shifted(Point by) const { return {scale_, degrees_, offset_ + by}; }

    Point apply(Point local) const;
    Point invert(Point canvas) const;
    // This placement inside an outer one.
    Transform within(const Transform& outer) const;

private:
    double scale_ = 1.0;
    double degrees_ = 0.0;
    Point offset_{0.0, 0.0};
    double cosine_ = 1.0;
    double sine_ = 0.0;
};

struct Box {
    Point min{0.0, 0.0};
    Point max{0.0, 0.0};

    Box grown(double by) const { return {min - by, max + by}; }
    Box shifted(Point by) const { return {min + by, max + by}; }
    Box united(const Box& other) const;
    Box intersected(const Box& other) const;
};

enum class ShapeKind { RoundRect, Circle, Ellipse, Ring, Polygon, Stroke };

struct Shape {
    ShapeKind kind = ShapeKind::Circle;
    Point centre{0.0, 0.0};
    Point half{0.0, 0.0};  // half size of a rectangle, radii of an ellipse
    double radius = 0.0;   // corner radius of a rectangle, radius of a circle or ring
    double width = 0.0;    // band width of a ring or stroke
    double round = 0.0;    // grows the shape by this much, rounding every corner
    std::vector<Point> points;
    bool closed = false;  // a stroke that returns to its first point
    Transform transform;
};

// Signed distance at a canvas point, in canvas pixels.
double distanceAt(const Shape& shape, Point canvas);
// A canvas box that holds the inside of the shape.
Box boundsOf(const Shape& shape);
// The same box in the shape's own frame, before its transform.
Box localBoundsOf(const Shape& shape);

// Pixel coverage of a signed distance: one pixel wide ramp centred on the edge.
double coverageOf(double distance);

// Angles in degrees, 0 pointing up and growing clockwise.
Point onCircle(Point centre, double radius, double degrees);
std::vector<Point> starPoints(Point centre, int tips, double outer, double inner, double degrees);
std::vector<Point> arcPoints(Point centre, double radius, double from, double to);
// A pie slice, or a ring slice when inner is above zero.
std::vector<Point> sectorPoints(Point centre, double radius, double inner, double from, double to);

}  // namespace tools::sprites
