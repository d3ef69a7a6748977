#pragma once
// A premultiplied floating-point RGBA picture that layers are blended onto, and the coverage
// masks that shadows are blurred in. Pixel (x, y) covers [x, x+1) × [y, y+1); y grows downwards.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "tools/sprites/paint.h"

namespace tools::sprites {

struct Premultiplied {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
};

class Canvas {
public:
    Canvas(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    const Premultiplied& at(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    Premultiplied& at(int x, int y) { return pixels_[static_cast<size_t>(y) * width_ + x]; }

    // Source-over of a straight colour covering `coverage` of the pixel.
    void blend(int x, int y, const Colour& colour, double coverage);
    void blend(int x, int y, const Premultiplied& source);

    // Straight RGBA8, top row first, as PNG stores it. Gradients are dithered so they do not band,
    // and fully clear pixels take their neighbours' colour so filtering never darkens edges.
    std::vector<std::uint8_t> toRgba8() const;

private:
    int width_;
    int height_;
    std::vector<Premultiplied> pixels_;
};

// Pixel rows of a canvas box clipped to the canvas: [x0, x1) × [y0, y1).
struct PixelSpan {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
};
PixelSpan spanOf(const Box& box, int width, int height);

// Coverage over a pixel span, blurred for soft shadows and glows.
class Mask {
public:
    explicit Mask(PixelSpan span);

    const PixelSpan& span() const { return span_; }
    float& at(int x, int y) { return values_[static_cast<size_t>(y - span_.y0) * stride() + (x - span_.x0)]; }
    float at(int x, int y) const {
        return values_[static_cast<size_t>(y - span_.y0) * stride() + (x - span_.x0)];
    }
    // Three box passes each way: close to a gaussian of the given standard deviation.
    void blur(double sigma);

private:
    int stride() const { return span_.x1 - span_.x0; }
    PixelSpan span_;
    std::vector<float> values_;
};

bool writePng(const std::filesystem::path& file, int width, int height,
              const std::vector<std::uint8_t>& rgba);

}  // namespace tools::sprites
