/*
 * Collects layers as premultiplied float colour and converts the result to straight 8-bit RGBA for
 * PNG. Masks hold coverage for a clipped pixel span and are blurred along rows, then columns.
 * Pixel access and blending do no bounds checks, so coordinates have to be inside already, which
 * is what spanOf's clipping provides.
 */
#include "tools/sprites/canvas.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>

namespace tools::sprites {
namespace {

// 4 × 4 ordered dither in (-0.5, 0.5): exact levels stay exact, smooth ramps lose their bands.
double ditherAt(int x, int y) {
    static constexpr int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    // The offsets run from -0.46875 to 0.46875 in sixteen equal steps. A level of 100.25 rounds to
    // 101 where the table holds 12 to 15, which is 4 pixels in 16, so the average stays 100.25.
    return (bayer[y & 3][x & 3] + 0.5) / 16.0 - 0.5;
}

// Clamping happens before the narrowing cast, so a value slightly above 1 becomes 255 instead of
// wrapping round to a dark level.
std::uint8_t quantise(double value, double dither) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(value * 255.0 + dither), 0L, 255L));
}

// Averages a window of 2 * radius + 1 samples, counting everything outside the line as zero, so
// the ends fade. scratch needs the same length as line; the swap leaves the result in line.
void boxPass(std::vector<float>& line, std::vector<float>& scratch, int radius) {
    const int n = static_cast<int>(line.size());
    double sum = 0.0;
    const auto sample = [&](int i) { return i < 0 || i >= n ? 0.0f : line[i]; };
    for (int i = -radius; i <= radius; ++i) sum += sample(i);
    const double width = 2.0 * radius + 1.0;
    for (int i = 0; i < n; ++i) {
        scratch[i] = static_cast<float>(sum / width);
        // The window slides by one: the sample entering on the right is added and the one leaving
        // on the left removed, so the cost per pixel does not grow with the radius.
        sum += sample(i + radius + 1) - sample(i - radius);
    }
    line.swap(scratch);
}

// Fills the colour of clear pixels from coloured neighbours, a ring at a time.
void bleedColour(std::vector<std::uint8_t>& rgba, int width, int height) {
    std::vector<std::uint8_t> known(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < known.size(); ++i) known[i] = rgba[i * 4 + 3] > 0;
    for (int pass = 0; pass < 4; ++pass) {
        // Pixels filled in this pass are marked only in the copy, so they become sources in the
        // next pass. Otherwise colour would smear along the scan direction.
        std::vector<std::uint8_t> next = known;
        bool changed = false;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const size_t i = static_cast<size_t>(y) * width + x;
                if (known[i]) continue;
                int sum[3] = {0, 0, 0}, count = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                        const size_t j = static_cast<size_t>(ny) * width + nx;
                        if (!known[j]) continue;
                        for (int c = 0; c < 3; ++c) sum[c] += rgba[j * 4 + c];
                        ++count;
                    }
                if (count == 0) continue;
                // Alpha stays 0, so the filled pixels remain invisible.
                for (int c = 0; c < 3; ++c) rgba[i * 4 + c] = static_cast<std::uint8_t>(sum[c] / count);
                next[i] = 1;
                changed = true;
            }
        known.swap(next);
        if (!changed) break;
    }
}

}  // namespace

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height) {}

void Canvas::blend(int x, int y, const Colour& colour, double coverage) {
    const double a = colour.a * coverage;
    if (a <= 0.0) return;
    blend(x, y,
          Premultiplied{static_cast<float>(colour.r * a), static_cast<float>(colour.g * a),
                        static_cast<float>(colour.b * a), static_cast<float>(a)});
}

void Canvas::blend(int x, int y, const Premultiplied& s) {
    Premultiplied& d = at(x, y);
    // The share of the destination that shows through: half-covering white over opaque black gives
    // 0.5 grey with alpha still 1.
    const float keep = 1.0f - s.a;
    d = {s.r + d.r * keep, s.g + d.g * keep, s.b + d.b * keep, s.a + d.a * keep};
}

std::vector<std::uint8_t> Canvas::toRgba8() const {
    std::vector<std::uint8_t> out(pixels_.size() * 4);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const Premultiplied& p = at(x, y);
            const size_t i = (static_cast<size_t>(y) * width_ + x) * 4;
            const double dither = ditherAt(x, y);
            const std::uint8_t alpha = quantise(p.a, dither);
            out[i + 3] = alpha;
            // A pixel whose alpha rounds to 0 keeps zero colour here and counts as clear for
            // bleedColour, which may fill it.
            if (alpha == 0) continue;
            const double a = std::max(static_cast<double>(p.a), 1e-6);
            // Dividing by alpha restores the straight colour: 0.25 stored at alpha 0.5 becomes
            // 0.5.
            out[i + 0] = quantise(p.r / a, dither);
            out[i + 1] = quantise(p.g / a, dither);
            out[i + 2] = quantise(p.b / a, dither);
        }
    bleedColour(out, width_, height_);
    return out;
}

// The end is exclusive and gets one extra pixel: x from 2.3 to 5.2 gives the span 2 to 7. A box
// far outside the canvas clamps to an empty span.
PixelSpan spanOf(const Box& box, int width, int height) {
    return {std::clamp(static_cast<int>(std::floor(box.min.x)), 0, width),
            std::clamp(static_cast<int>(std::floor(box.min.y)), 0, height),
            std::clamp(static_cast<int>(std::ceil(box.max.x)) + 1, 0, width),
            std::clamp(static_cast<int>(std::ceil(box.max.y)) + 1, 0, height)};
}

Mask::Mask(PixelSpan span)
    : span_(span), values_(span.empty() ? 0 : static_cast<size_t>(span.x1 - span.x0) * (span.y1 - span.y0)) {}

void Mask::blur(double sigma) {
    // Solving the variance formula for w gives sqrt(4 sigma² + 1), and the radius is (w - 1) / 2:
    // sigma 4 gives w of about 8.06 and a radius of 4. The minimum of 1 means that even a tiny
    // positive sigma blurs a little.
    if (span_.empty() || sigma <= 0.0) return;
    // Three passes of width w have variance 3 (w² − 1) / 12.
    const int radius =
        std::max(1, static_cast<int>(std::lround((std::sqrt(4.0 * sigma * sigma + 1.0) - 1.0) / 2.0)));
    const int w = stride(), h = span_.y1 - span_.y0;
    std::vector<float> line, scratch;
    line.resize(w);
    scratch.resize(w);
    // Coverage that spreads past the span is lost, so the span needs room for the blur around the
    // shape.
    for (int y = 0; y < h; ++y) {
        std::copy_n(values_.begin() + static_cast<long>(y) * w, w, line.begin());
        for (int pass = 0; pass < 3; ++pass) boxPass(line, scratch, radius);
        std::copy(line.begin(), line.end(), values_.begin() + static_cast<long>(y) * w);
    }
    // Both buffers take the column length now, since boxPass reads its length from line.
    line.resize(h);
    scratch.resize(h);
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) line[y] = values_[static_cast<size_t>(y) * w + x];
        for (int pass = 0; pass < 3; ++pass) boxPass(line, scratch, radius);
        for (int y = 0; y < h; ++y) values_[static_cast<size_t>(y) * w + x] = line[y];
    }
}

bool writePng(const std::filesystem::path& file, int width, int height,
              const std::vector<std::uint8_t>& rgba) {
    // The last argument is the row length in bytes, so rgba has to hold width * height * 4 tightly
    // packed bytes.
    return stbi_write_png(file.string().c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

}  // namespace tools::sprites
