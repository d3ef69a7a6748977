/*
 * Holds pixels in memory, decodes images through stb_image, and writes and shrinks them. A bitmap
 * from loadFile knows its size at once while a worker decodes the rest; awaitPixels() collects
 * that result, or reads the file again after releasePixels() has dropped the memory. fromFile_
 * says that the file can still reproduce the pixels, so every edit clears it, and raises version_
 * as well. decodeBitmap and loadBitmap instead decode on the calling thread and return a finished
 * bitmap.
 */
#include "engine/base/bitmap.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>

#include "engine/base/log.h"
#include "engine/base/read_file.h"
#include "engine/base/worker_pool.h"

namespace engine {
namespace {

// Atomic, so bitmaps made on different threads get different ids; the first is 1.
std::uint64_t nextBitmapId() {
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

// Widens before multiplying: 30000 x 30000 at 4 bytes is 3.6 billion, too much for an int.
// Negative sides count as 0.
std::size_t byteCount(int width, int height, int bytesPerPixel = 4) {
    return static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0)) *
           static_cast<std::size_t>(bytesPerPixel);
}

// Rows are stored top to bottom without padding: in a bitmap 10 wide, pixel (3, 2) at 4 bytes
// starts at (2 * 10 + 3) * 4 = 92.
std::size_t offset(int width, int x, int y, int bytesPerPixel = 4) {
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) *
           static_cast<std::size_t>(bytesPerPixel);
}

const stbi_uc* bytesOf(std::span<const std::uint8_t> bytes) {
    return reinterpret_cast<const stbi_uc*>(bytes.data());
}

}  // namespace

Bitmap::Bitmap(int width, int height, PixelFormat format)
    : Bitmap(width, height, std::vector<std::uint8_t>{}, format) {}

Bitmap::Bitmap(int width, int height, std::vector<std::uint8_t> pixels, PixelFormat format)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      format_(format),
      pixels_(std::move(pixels)),
      id_(nextBitmapId()) {
    // Makes the buffer fit the size whatever was passed in: missing bytes become 0 and surplus
    // ones are cut.
    pixels_.resize(byteCount(width_, height_, bytesPerPixel()));
}

Bitmap::Bitmap(int width, int height, std::future<Decoded> decoding, std::string source)
    : width_(width),
      height_(height),
      decoding_(std::move(decoding)),
      source_(std::move(source)),
      fromFile_(true),
      id_(nextBitmapId()) {}

// A copy gets its own id and its own pixels, and does not take over the source file or a pending
// decode.
Bitmap::Bitmap(const Bitmap& other)
    : width_(other.width_),
      height_(other.height_),
      format_(other.format_),
      pixels_(other.pixels()),
      id_(nextBitmapId()) {}

Bitmap& Bitmap::operator=(const Bitmap& other) {
    // Goes through a temporary copy, so the target also ends up with a new id rather than the
    // other's.
    if (this != &other) *this = Bitmap(other);
    return *this;
}

Bitmap Bitmap::filled(int width, int height, glm::u8vec4 colour) {
    Bitmap bitmap(width, height);
    for (std::size_t i = 0; i < bitmap.pixels_.size(); i += 4) std::memcpy(&bitmap.pixels_[i], &colour, 4);
    return bitmap;
}

std::shared_ptr<Bitmap> Bitmap::loadFile(const std::filesystem::path& file, Resources&) {
    auto bytes = readFile(file);
    if (!bytes) return nullptr;
    int w = 0, h = 0, channels = 0;
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes->data());
    // Reads just the image header, which gives the size before any pixel is decoded. stb takes the
    // length as an int, hence the INT_MAX limit.
    if (bytes->empty() || bytes->size() > INT_MAX ||
        !stbi_info_from_memory(data, static_cast<int>(bytes->size()), &w, &h, &channels)) {
        log::error("cannot decode image " + file.string() + ": " +
                   (bytes->empty() ? "no data" : stbi_failure_reason()));
        return nullptr;
    }
    // The worker only decodes: a failure is logged by the first use of the pixels. Releasing an
    // image nobody drew does not wait for its decoding.
    std::future<Decoded> decoding =
        WorkerPool::shared().submit([bytes = std::move(*bytes)] { return decode(bytes); });
    return std::shared_ptr<Bitmap>(new Bitmap(w, h, std::move(decoding), file.string()));
}

// Works on its argument alone, so it can run on a worker. Failure comes back as an empty rgba with
// a reason, and the image is converted to 4 channels whatever the file holds.
Bitmap::Decoded Bitmap::decode(const std::string& bytes) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* rgba = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                          static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!rgba) return Decoded{{}, stbi_failure_reason()};
    Decoded decoded{std::vector<std::uint8_t>(rgba, rgba + byteCount(w, h)), {}};
    stbi_image_free(rgba);
    return decoded;
}

void Bitmap::releasePixels() const {
    if (!fromFile_) return;
    // A decode still pending is collected first; otherwise its result would stay in the future and
    // keep the memory in use.
    awaitPixels();
    // Swapped out, not assigned `{}`: that would keep the vector's capacity, and with it the memory.
    std::vector<std::uint8_t>().swap(pixels_);
}

void Bitmap::awaitPixels() const {
    const std::size_t size = byteCount(width_, height_);
    // Pixels released after their upload are decoded again from the file.
    if (!decoding_.valid() && !(fromFile_ && pixels_.size() != size)) return;
    Decoded decoded;
    if (decoding_.valid()) {
        decoded = decoding_.get();
    } else if (auto bytes = readFile(source_)) {
        decoded = decode(*bytes);
    } else {
        decoded.error = "the file cannot be read again";
    }
    if (decoded.rgba.size() != size) {
        log::error("cannot decode image " + source_ + ": " +
                   (decoded.error.empty() ? "wrong size" : decoded.error));
        // Zeroed pixels of the promised size keep indexing within bounds, and the matching size
        // stops the next call from trying, and logging, again.
        decoded.rgba.assign(size, 0);
    }
    pixels_ = std::move(decoded.rgba);
}

// Coverage pixels store one byte, returned as the alpha of white. The coordinates are not checked
// here, nor in set().
glm::u8vec4 Bitmap::at(int x, int y) const {
    const std::uint8_t* p = &pixels()[offset(width_, x, y, bytesPerPixel())];
    if (format_ == PixelFormat::Coverage) return {255, 255, 255, p[0]};
    return {p[0], p[1], p[2], p[3]};
}

void Bitmap::set(int x, int y, glm::u8vec4 colour) {
    awaitPixels();
    // The file no longer matches after an edit: releasing and decoding again would lose it.
    fromFile_ = false;
    std::uint8_t* p = &pixels_[offset(width_, x, y, bytesPerPixel())];
    if (format_ == PixelFormat::Coverage)
        *p = colour.a;
    else
        std::memcpy(p, &colour, 4);
    ++version_;
}

// Copies the part of a w x h block that overlaps the bitmap. With x = -2, w = 5 and a width of 4,
// columns 0 to 2 are written from source columns 2 to 4. A block that is too short for its size or
// lies wholly outside changes nothing, not even the version.
void Bitmap::write(int x, int y, int w, int h, std::span<const std::uint8_t> pixels) {
    awaitPixels();
    const int bpp = bytesPerPixel();
    if (pixels.size() < byteCount(w, h, bpp)) return;
    const int x0 = std::max(x, 0), x1 = std::min(x + w, width_);
    const int y0 = std::max(y, 0), y1 = std::min(y + h, height_);
    if (x0 >= x1 || y0 >= y1) return;
    fromFile_ = false;
    for (int row = y0; row < y1; ++row) {
        const std::uint8_t* from = pixels.data() + offset(w, x0 - x, row - y, bpp);
        std::copy(from, from + byteCount(x1 - x0, 1, bpp), pixels_.data() + offset(width_, x0, row, bpp));
    }
    ++version_;
}

// Counts as an edit when the span is handed out, whether or not the caller writes. Writes made
// through a span kept for later do not raise the version again.
std::span<std::uint8_t> Bitmap::mutablePixels() {
    awaitPixels();
    fromFile_ = false;
    ++version_;
    return pixels_;
}

std::optional<Bitmap> decodeBitmap(std::span<const std::uint8_t> bytes, const std::string& source) {
    if (bytes.empty() || bytes.size() > INT_MAX) {
        log::error("image " + source + " not loaded: " + (bytes.empty() ? "no data" : "too large"));
        return std::nullopt;
    }
    int w = 0, h = 0, channels = 0;
    stbi_uc* data =
        stbi_load_from_memory(bytesOf(bytes), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!data) {
        log::error("image " + source + " not loaded: " + stbi_failure_reason());
        return std::nullopt;
    }
    // The pixels are copied into the bitmap's own vector, so stb's buffer can be freed right
    // after.
    Bitmap bitmap(w, h, std::vector<std::uint8_t>(data, data + byteCount(w, h)));
    stbi_image_free(data);
    return bitmap;
}

std::optional<Bitmap> loadBitmap(const std::filesystem::path& file) {
    auto bytes = readFile(file);
    if (!bytes) {
        log::error("image " + file.string() + " not loaded: the file cannot be read");
        return std::nullopt;
    }
    return decodeBitmap({reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()}, file.string());
}

// Writes four channels in either format; coverage is first expanded to white with the coverage as
// alpha, since the row stride below is width * 4.
bool savePng(const std::filesystem::path& file, const Bitmap& bitmap) {
    if (bitmap.empty()) {
        log::error("image " + file.string() + " not saved: empty image");
        return false;
    }
    std::vector<std::uint8_t> rgba;
    if (bitmap.format() == PixelFormat::Coverage) {
        rgba.reserve(byteCount(bitmap.width(), bitmap.height()));
        for (const std::uint8_t alpha : bitmap.pixels()) rgba.insert(rgba.end(), {255, 255, 255, alpha});
    }
    const std::uint8_t* data = rgba.empty() ? bitmap.pixels().data() : rgba.data();
    if (!stbi_write_png(file.c_str(), bitmap.width(), bitmap.height(), 4, data, bitmap.width() * 4)) {
        log::error("image " + file.string() + " not saved: cannot write the file");
        return false;
    }
    return true;
}

// Averages each 2 x 2 block into one pixel, channel by channel. Sides round down but stay at least
// 1: 5 x 1 becomes 2 x 1, and the fifth column is left out. The source needs at least one pixel.
Bitmap halved(const Bitmap& bitmap) {
    const int width = std::max(bitmap.width() / 2, 1);
    const int height = std::max(bitmap.height() / 2, 1);
    const int bpp = bitmap.bytesPerPixel();
    const auto channels = static_cast<std::size_t>(bpp);
    std::vector<std::uint8_t> half(byteCount(width, height, bpp));
    const std::vector<std::uint8_t>& pixels = bitmap.pixels();
    const std::size_t row = byteCount(bitmap.width(), 1, bpp);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* top =
            &pixels[static_cast<std::size_t>(std::min(2 * y, bitmap.height() - 1)) * row];
        // Clamped to the last row, so a bitmap one pixel high averages that row with itself; the
        // columns below do the same.
        const std::uint8_t* bottom =
            &pixels[static_cast<std::size_t>(std::min(2 * y + 1, bitmap.height() - 1)) * row];
        std::uint8_t* out = &half[offset(width, 0, y, bpp)];
        for (int x = 0; x < width; ++x) {
            const std::size_t left = byteCount(std::min(2 * x, bitmap.width() - 1), 1, bpp);
            const std::size_t right = byteCount(std::min(2 * x + 1, bitmap.width() - 1), 1, bpp);
            for (std::size_t c = 0; c < channels; ++c)
                out[static_cast<std::size_t>(x) * channels + c] = static_cast<std::uint8_t>(
                    (top[left + c] + top[right + c] + bottom[left + c] + bottom[right + c] + 2) / 4);
        }
    }
    return Bitmap(width, height, std::move(half), bitmap.format());
}

}  // namespace engine
