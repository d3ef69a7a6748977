#include "tools/sprites/sprite_renderer.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace tools::sprites {
namespace {

// A layer's signed distance at a canvas point.
using DistanceAt = std::function<double(Point)>;

constexpr int tile = 8;
// Half the diagonal of a tile plus slack for distances that are only close to exact.
constexpr double tileReach = tile * 0.7072 + 2.0;

Point centreOf(int x, int y) {
    return {x + 0.5, y + 0.5};
}

// Calls `visit` for every pixel of the span whose tile may lie within `grow` of the shape; a
// tile whose centre is further out than that holds nothing of it, since distances grow no
// faster than the point moves.
template <typename Visit>
void forPixelsNear(const PixelSpan& s, const DistanceAt& distance, double grow, Visit&& visit) {
    for (int ty = s.y0; ty < s.y1; ty += tile)
        for (int tx = s.x0; tx < s.x1; tx += tile) {
            const int x1 = std::min(tx + tile, s.x1), y1 = std::min(ty + tile, s.y1);
            if (distance(Point(tx + tile / 2.0, ty + tile / 2.0)) - grow > tileReach) continue;
            for (int y = ty; y < y1; ++y)
                for (int x = tx; x < x1; ++x) visit(x, y, centreOf(x, y));
        }
}

double clipCoverage(const ShapeLayer& layer, Point p) {
    double cover = 1.0;
    for (const Shape& clip : layer.clips) cover *= coverageOf(distanceAt(clip, p));
    for (const Shape& cut : layer.cuts) cover *= 1.0 - coverageOf(distanceAt(cut, p));
    return cover;
}

bool clear(const std::optional<Paint>& paint) {
    if (!paint) return true;
    if (paint->kind == Paint::Kind::Solid) return paint->colour.a <= 0.0;
    return std::all_of(paint->stops.begin(), paint->stops.end(),
                       [](const GradientStop& s) { return s.colour.a <= 0.0; });
}

bool opaque(const Paint& paint) {
    if (paint.kind == Paint::Kind::Solid) return paint.colour.a >= 1.0;
    return std::all_of(paint.stops.begin(), paint.stops.end(),
                       [](const GradientStop& s) { return s.colour.a >= 1.0; });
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

// Soft shadow of the shape grown by `grow`, or of the band `band` wide inside that when only a
// rim is drawn: coverage blurred, shifted and tinted.
void castShadow(Canvas& canvas, const Drawable& d, const Shadow& shadow, double grow, double band) {
    const double reach = grow + shadow.spread;
    Mask mask(spanOf(d.bounds.grown(reach + shadow.blur * 3.0 + 2.0).shifted(shadow.offset), canvas.width(),
                     canvas.height()));
    const DistanceAt shifted = [&](Point p) { return d.distance(p - shadow.offset); };
    forPixelsNear(mask.span(), shifted, reach, [&](int x, int y, Point p) {
        const double dist = shifted(p);
        const double hole = band > 0.0 ? coverageOf(dist - reach + band + 2.0 * shadow.spread) : 0.0;
        mask.at(x, y) = static_cast<float>(std::max(0.0, coverageOf(dist - reach) - hole));
    });
    mask.blur(shadow.blur);
    const PixelSpan& s = mask.span();
    for (int y = s.y0; y < s.y1; ++y)
        for (int x = s.x0; x < s.x1; ++x)
            if (mask.at(x, y) > 0.0f) canvas.blend(x, y, shadow.colour, mask.at(x, y) * d.opacity);
}

// Darkening (or light) that falls inward from the edge, as if the shape were recessed or lit.
void castInnerShadow(Canvas& canvas, const Drawable& d, const Shadow& shadow) {
    const Box wide =
        d.bounds.grown(shadow.blur * 3.0 + std::abs(shadow.offset.x) + std::abs(shadow.offset.y) + 2.0);
    Mask outside(spanOf(wide, canvas.width(), canvas.height()));
    const PixelSpan& o = outside.span();
    for (int y = o.y0; y < o.y1; ++y)
        for (int x = o.x0; x < o.x1; ++x) outside.at(x, y) = 1.0f;
    const DistanceAt shifted = [&](Point p) { return d.distance(p - shadow.offset) + shadow.spread; };
    forPixelsNear(o, shifted, 0.0, [&](int x, int y, Point p) {
        outside.at(x, y) = static_cast<float>(1.0 - coverageOf(shifted(p)));
    });
    outside.blur(shadow.blur);
    forPixelsNear(spanOf(d.bounds.grown(1.0), canvas.width(), canvas.height()), d.distance, 0.0,
                  [&](int x, int y, Point p) {
                      const double inside = coverageOf(d.distance(p));
                      if (inside > 0.0)
                          canvas.blend(x, y, shadow.colour,
                                       outside.at(x, y) * inside * d.clip(p) * d.opacity);
                  });
}

// One coat of paint: its coverage for a signed distance.
struct Coat {
    const Paint* paint;
    std::function<double(double)> cover;
};

// Lays coats bottom to top over the pixels within `grow` of the shape, finding each pixel's
// distance and clip once for all of them.
void paintCoats(Canvas& canvas, const Drawable& d, double grow, const std::vector<Coat>& coats) {
    if (coats.empty()) return;
    const PixelSpan span = spanOf(d.bounds.grown(grow + 1.0), canvas.width(), canvas.height());
    forPixelsNear(span, d.distance, grow, [&](int x, int y, Point p) {
        const double dist = d.distance(p);
        if (dist - grow > 0.5) return;
        const double clip = d.clip(p);
        if (clip <= 0.0) return;
        const Point local = d.toLocal(p);
        for (const Coat& coat : coats) {
            const double c = coat.cover(dist) * clip;
            if (c > 0.0) canvas.blend(x, y, coat.paint->at(local), c * d.opacity);
        }
    });
}

void draw(Canvas& canvas, const Drawable& d) {
    const std::optional<Outline>& outline = *d.outline;
    const double rim = outline && !outline->inside ? outline->width : 0.0;
    // A shape with a clear fill shows only its rim, so only the rim casts the shadow.
    if (*d.shadow) castShadow(canvas, d, **d.shadow, rim, outline && clear(*d.fill) ? outline->width : 0.0);
    // Under an opaque fill the rim is the grown shape, so no seam shows where the two meet; under a
    // clear or see-through fill it is only the band outside the edge.
    const bool opaqueFill = *d.fill && opaque(**d.fill);
    std::vector<Coat> coats;
    if (outline && !outline->inside)
        coats.push_back({&outline->paint, [rim, opaqueFill](double dist) {
                             return std::max(0.0,
                                             coverageOf(dist - rim) - (opaqueFill ? 0.0 : coverageOf(dist)));
                         }});
    if (!clear(*d.fill)) coats.push_back({&**d.fill, [](double dist) { return coverageOf(dist); }});
    const Coat band{outline ? &outline->paint : nullptr, [&](double dist) {
                        return std::max(0.0, coverageOf(dist) - coverageOf(dist + outline->width));
                    }};
    const bool insideBand = outline && outline->inside;
    if (insideBand && !*d.innerShadow) coats.push_back(band);
    paintCoats(canvas, d, rim, coats);
    if (*d.innerShadow) {
        castInnerShadow(canvas, d, **d.innerShadow);
        if (insideBand) paintCoats(canvas, d, 0.0, {band});
    }
}

}  // namespace

void drawShapeLayer(Canvas& canvas, const ShapeLayer& layer) {
    Box bounds = boundsOf(layer.shape);
    for (const Shape& clip : layer.clips) bounds = bounds.intersected(boundsOf(clip));
    const Drawable d{bounds,
                     [&](Point p) { return distanceAt(layer.shape, p); },
                     [&](Point p) { return clipCoverage(layer, p); },
                     [&](Point p) { return layer.shape.transform.invert(p); },
                     &layer.fill,
                     &layer.outline,
                     &layer.shadow,
                     &layer.innerShadow,
                     layer.opacity};
    draw(canvas, d);
}

void drawTextLayer(Canvas& canvas, const TextLayer& layer, const Font& font) {
    double size = layer.size * layer.transform.scale();
    const double bold = layer.bold * layer.transform.scale();
    if (layer.maxWidth > 0.0) {
        const double limit = layer.maxWidth * layer.transform.scale();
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
