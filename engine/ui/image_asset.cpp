/*
 * Holds RGBA8 pixels that are given outright, decoded at once from bytes, or promised by a worker
 * that loadFile starts after measuring the image. Access to the pixels goes through awaitPixels,
 * which collects the worker's result, or reads the file again once releasePixels has emptied the
 * buffer. If that decoding fails, transparent black of the measured size stands in, so layout and
 * upload sizes still agree. A write that touches the image cuts its tie to the file, and its
 * pixels are then kept.
 */
#include "engine/ui/image_asset.h"

#include <stb_image.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <thread>

#include "engine/base/log.h"
#include "engine/scene/resources.h"

namespace engine {
namespace {
std::uint64_t nextImageId() {
    // Atomic, so images made on different threads get different ids; the first is 1.
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}
}  // namespace

// Negative sizes count as 0 before the cast, which would turn -1 into a huge size_t.
ImageAsset::ImageAsset(int width, int height)
    : ImageAsset(width, height,
                 std::vector<std::uint8_t>(static_cast<size_t>(std::max(width, 0)) *
                                           static_cast<size_t>(std::max(height, 0)) * 4)) {}

ImageAsset::ImageAsset(int width, int height, std::vector<std::uint8_t> rgba)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), pixels_(std::move(rgba)), id_(nextImageId()) {
    // Fits the buffer to the size whatever was passed: a short one is padded with zeros, a long
    // one cut.
    pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
}

std::shared_ptr<ImageAsset> ImageAsset::decode(std::span<const std::uint8_t> bytes,
                                               const std::string& source) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* data = bytes.empty() ? nullptr
                                  : stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w,
                                                          &h, &channels, 4);
    if (!data) {
        log::error("cannot decode image " + source + ": " +
                   (bytes.empty() ? "no data" : stbi_failure_reason()));
        return nullptr;
    }
    // Copied because stb_image's buffer has to be freed by stbi_image_free, not by a vector.
    std::vector<std::uint8_t> rgba(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    return std::make_shared<ImageAsset>(w, h, std::move(rgba));
}

ImageAsset::ImageAsset(int width, int height, std::future<Decoded> decoding, std::string source)
    : width_(width),
      height_(height),
      decoding_(std::move(decoding)),
      source_(std::move(source)),
      fromFile_(true),
      id_(nextImageId()) {}

std::shared_ptr<ImageAsset> ImageAsset::loadFile(const std::filesystem::path& file, Resources&) {
    auto bytes = readFile(file);
    if (!bytes) return nullptr;
    int w = 0, h = 0, channels = 0;
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes->data());
    // This reads the size from the header without decoding, so damage in the pixel data shows up
    // only in the worker's result.
    if (bytes->empty() || !stbi_info_from_memory(data, static_cast<int>(bytes->size()), &w, &h, &channels)) {
        log::error("cannot decode image " + file.string() + ": " +
                   (bytes->empty() ? "no data" : stbi_failure_reason()));
        return nullptr;
    }
    // The worker only decodes: a failure is logged by the first use of the pixels. It is detached,
    // so that releasing an image nobody drew does not wait for its decoding.
    std::promise<Decoded> promise;
    // Taken before the promise moves into the thread, after which this one has no shared state.
    std::future<Decoded> decoding = promise.get_future();
    // The thread owns the promise and the bytes and refers to nothing in the image, so it may
    // outlive it.
    std::thread([promise = std::move(promise), bytes = std::move(*bytes)]() mutable {
        promise.set_value(decodeFile(bytes));
    }).detach();
    return std::shared_ptr<ImageAsset>(new ImageAsset(w, h, std::move(decoding), file.string()));
}

ImageAsset::Decoded ImageAsset::decodeFile(const std::string& bytes) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* rgba = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                          static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!rgba) return Decoded{{}, stbi_failure_reason()};
    Decoded decoded{
        std::vector<std::uint8_t>(rgba, rgba + static_cast<size_t>(w) * static_cast<size_t>(h) * 4), {}};
    stbi_image_free(rgba);
    return decoded;
}

void ImageAsset::releasePixels() const {
    if (!fromFile_) return;
    awaitPixels();
    // The empty buffer is itself the mark of a release: awaitPixels sees the size mismatch and
    // decodes again.
    pixels_ = {};
}

void ImageAsset::awaitPixels() const {
    // With no decode pending, only a file image of the wrong length goes on: a released 2 × 2
    // image has 0 bytes against 16.
    const size_t size = static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4;
    // Pixels released after their upload are decoded again from the file.
    if (!decoding_.valid() && !(fromFile_ && pixels_.size() != size)) return;
    Decoded decoded;
    if (decoding_.valid()) {
        // Blocks until the worker is done and leaves the future invalid, so its result is taken
        // once.
        decoded = decoding_.get();
    } else if (auto bytes = readFile(source_)) {
        decoded = decodeFile(*bytes);
    } else {
        decoded.error = "the file cannot be read again";
    }
    // Also catches a file replaced between reads by one with another pixel count, as width_ and
    // height_ stay as first measured.
    if (decoded.rgba.size() != size) {
        log::error("cannot decode image " + source_ + ": " +
                   (decoded.error.empty() ? "wrong size" : decoded.error));
        // The full length also stops later calls from decoding and logging the same failure again.
        decoded.rgba.assign(size, 0);
    }
    pixels_ = std::move(decoded.rgba);
}

void ImageAsset::write(int x, int y, int w, int h, std::span<const std::uint8_t> rgba) {
    // Must come first: pixels arriving after the copy would overwrite the block.
    awaitPixels();
    if (rgba.size() < static_cast<size_t>(std::max(w, 0)) * static_cast<size_t>(std::max(h, 0)) * 4) return;
    // Clips to the image: x = -2 with w = 5 covers columns 0 to 2, and reading starts at source
    // column 2.
    const int x0 = std::max(x, 0), x1 = std::min(x + w, width_);
    const int y0 = std::max(y, 0), y1 = std::min(y + h, height_);
    if (x0 >= x1 || y0 >= y1) return;
    // Cleared only once a pixel will change, so a write wholly outside leaves the image releasable
    // and its version as it was.
    fromFile_ = false;
    for (int row = y0; row < y1; ++row) {
        // Source rows are w pixels apart and target rows width_ apart, so each row is copied
        // separately.
        const auto* from =
            rgba.data() + (static_cast<size_t>(row - y) * static_cast<size_t>(w) + (x0 - x)) * 4;
        auto* to = pixels_.data() + (static_cast<size_t>(row) * static_cast<size_t>(width_) + x0) * 4;
        std::copy(from, from + static_cast<size_t>(x1 - x0) * 4, to);
    }
    ++version_;
}

}  // namespace engine
