#include "tools/sprites/sprite_renderer.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace tools::sprites {
namespace {

// A layer's signed distance at a canvas pixel centre.
using DistanceAt = std::function<double(Point)>;
using PaintAt = std::function<Colour(Point)>;

Point centreOf(int x, int y) {
    return {x + 0.5, y + 0.5};
}

double clipCoverage(const std::vector<Shape>& clips, Point p) {
    double cover = 1.0;
    for (const Shape& clip : clips) cover *= coverageOf(distanceAt(clip, p));
    return cover;
}

// Soft shadow of a shape grown by `grow`: coverage blurred, shifted and tinted.
void castShadow(Canvas& canvas, const Shadow& shadow, const Box& shape, double grow,
                const DistanceAt& distance, double opacity) {
    const Box reach = shape.grown(grow + shadow.spread + shadow.blur * 3.0 + 2.0).shifted(shadow.offset);
    Mask mask(spanOf(reach, canvas.width(), canvas.height()));
    const PixelSpan& s = mask.span();
    for (int y = s.y0; y < s.y1; ++y)
        for (int x = s.x0; x < s.x1; ++x)
            mask.at(x, y) = static_cast<float>(
                coverageOf(distance(centreOf(x, y) - shadow.offset) - grow - shadow.spread));
    mask.blur(shadow.blur);
    for (int y = s.y0; y < s.y1; ++y)
        for (int x = s.x0; x < s.x1; ++x) canvas.blend(x, y, shadow.colour, mask.at(x, y) * opacity);
}

// Darkening (or light) that falls inward from the edge, as if the shape were recessed or lit.
void castInnerShadow(Canvas& canvas, const Shadow& shadow, const Box& shape, const DistanceAt& distance,
                     const std::function<double(Point)>& clip, double opacity) {
    const PixelSpan s = spanOf(shape.grown(1.0), canvas.width(), canvas.height());
    const Box wide =
        shape.grown(shadow.blur * 3.0 + std::abs(shadow.offset.x) + std::abs(shadow.offset.y) + 2.0);
    Mask outside(spanOf(wide, canvas.width(), canvas.height()));
    const PixelSpan& o = outside.span();
    for (int y = o.y0; y < o.y1; ++y)
        for (int x = o.x0; x < o.x1; ++x)
            outside.at(x, y) = static_cast<float>(
                1.0 - coverageOf(distance(centreOf(x, y) - shadow.offset) + shadow.spread));
    outside.blur(shadow.blur);
    for (int y = s.y0; y < s.y1; ++y)
        for (int x = s.x0; x < s.x1; ++x) {
            const Point p = centreOf(x, y);
            const double inside = coverageOf(distance(p)) * clip(p);
            if (inside > 0.0) canvas.blend(x, y, shadow.colour, outside.at(x, y) * inside * opacity);
        }
}

void fillRegion(Canvas& canvas, const PixelSpan& s, const std::function<double(Point)>& coverage,
                const PaintAt& paint, double opacity) {
    for (int y = s.y0; y < s.y1; ++y)
        for (int x = s.x0; x < s.x1; ++x) {
            const Point p = centreOf(x, y);
            const double cover = coverage(p);
            if (cover > 0.0) canvas.blend(x, y, paint(p), cover * opacity);
        }
}

// Everything a shape and a text layer share: shadow, rim, fill, inner shadow, inner band.
struct Drawable {
    Box bounds;
    DistanceAt distance;
    std::function<double(Point)> clip;
    std::function<Point(Point)> toLocal;
    const std::optional<Paint>* fill;
    const std::optional<Outline>* outline;
    const std::optional<Shadow>* shadow;
    const std::optional<Shadow>* innerShadow;
    double opacity;
};

void draw(Canvas& canvas, const Drawable& d) {
    const std::optional<Outline>& outline = *d.outline;
    const double rim = outline && !outline->inside ? outline->width : 0.0;
    const auto paintOf = [&](const Paint& paint) { return [&](Point p) { return paint.at(d.toLocal(p)); }; };
    if (*d.shadow) castShadow(canvas, **d.shadow, d.bounds, rim, d.distance, d.opacity);
    const PixelSpan span = spanOf(d.bounds.grown(rim + 1.0), canvas.width(), canvas.height());
    if (outline && !outline->inside)
        fillRegion(
            canvas, span, [&](Point p) { return coverageOf(d.distance(p) - rim) * d.clip(p); },
            paintOf(outline->paint), d.opacity);
    if (*d.fill)
        fillRegion(
            canvas, span, [&](Point p) { return coverageOf(d.distance(p)) * d.clip(p); }, paintOf(**d.fill),
            d.opacity);
    if (*d.innerShadow) castInnerShadow(canvas, **d.innerShadow, d.bounds, d.distance, d.clip, d.opacity);
    if (outline && outline->inside)
        fillRegion(
            canvas, span,
            [&](Point p) {
                const double dist = d.distance(p);
                return std::max(0.0, coverageOf(dist) - coverageOf(dist + outline->width)) * d.clip(p);
            },
            paintOf(outline->paint), d.opacity);
}

}  // namespace

void drawShapeLayer(Canvas& canvas, const ShapeLayer& layer) {
    Box bounds = boundsOf(layer.shape);
    for (const Shape& clip : layer.clips) bounds = bounds.intersected(boundsOf(clip));
    const Drawable d{bounds,
                     [&](Point p) { return distanceAt(layer.shape, p); },
                     [&](Point p) { return clipCoverage(layer.clips, p); },
                     [&](Point p) { return layer.shape.transform.invert(p); },
                     &layer.fill,
                     &layer.outline,
                     &layer.shadow,
                     &layer.innerShadow,
                     layer.opacity};
    draw(canvas, d);
}

void drawTextLayer(Canvas& canvas, const TextLayer& layer, const Font& font) {
    double size = layer.size * layer.transform.scale;
    const double bold = layer.bold * layer.transform.scale;
    if (layer.maxWidth > 0.0) {
        const double limit = layer.maxWidth * layer.transform.scale;
        const double width = font.widthOf(layer.text, size) + 2.0 * bold;
        if (width > limit) size *= limit / width;
    }
    const double rim = layer.outline && !layer.outline->inside ? layer.outline->width : 0.0;
    const TextField field = font.layOut(layer.text, size, layer.transform.apply(layer.at), bold + rim + 2.0);
    if (field.width == 0) return;
    const Box bounds{{field.x0, field.y0}, {field.x0 + field.width, field.y0 + field.height}};
    const auto distance = [&](Point p) {
        return -field.at(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y))) - bold;
    };
    const std::optional<Paint> fill = layer.fill;
    const std::optional<Shadow> noInnerShadow;
    const Drawable d{bounds,
                     distance,
                     [](Point) { return 1.0; },
                     [&](Point p) { return layer.transform.invert(p); },
                     &fill,
                     &layer.outline,
                     &layer.shadow,
                     &noInnerShadow,
                     layer.opacity};
    draw(canvas, d);
}

Canvas renderSprite(const SpriteDefinition& sprite, const Font& font) {
    Canvas canvas(sprite.width, sprite.height);
    for (const Layer& layer : sprite.layers) {
        if (const auto* shape = std::get_if<ShapeLayer>(&layer))
            drawShapeLayer(canvas, *shape);
        else
            drawTextLayer(canvas, std::get<TextLayer>(layer), font);
    }
    return canvas;
}

}  // namespace tools::sprites
