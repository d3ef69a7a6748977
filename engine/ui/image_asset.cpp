#include "engine/ui/image_asset.h"

#include <stb_image.h>

#include <algorithm>
#include <atomic>

#include "engine/base/log.h"
#include "engine/scene/resources.h"

namespace engine {
namespace {
std::uint64_t nextImageId() {
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}
}  // namespace

ImageAsset::ImageAsset(int width, int height)
    : ImageAsset(width, height,
                 std::vector<std::uint8_t>(static_cast<size_t>(std::max(width, 0)) *
                                           static_cast<size_t>(std::max(height, 0)) * 4)) {}

ImageAsset::ImageAsset(int width, int height, std::vector<std::uint8_t> rgba)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), pixels_(std::move(rgba)), id_(nextImageId()) {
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
    std::vector<std::uint8_t> rgba(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    return std::make_shared<ImageAsset>(w, h, std::move(rgba));
}

std::shared_ptr<ImageAsset> ImageAsset::loadFile(const std::filesystem::path& file, Resources&) {
    auto bytes = readFile(file);
    if (!bytes) return nullptr;
    return decode(std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()),
                  file.string());
}

void ImageAsset::write(int x, int y, int w, int h, std::span<const std::uint8_t> rgba) {
    if (rgba.size() < static_cast<size_t>(std::max(w, 0)) * static_cast<size_t>(std::max(h, 0)) * 4) return;
    const int x0 = std::max(x, 0), x1 = std::min(x + w, width_);
    const int y0 = std::max(y, 0), y1 = std::min(y + h, height_);
    if (x0 >= x1 || y0 >= y1) return;
    for (int row = y0; row < y1; ++row) {
        const auto* from =
            rgba.data() + (static_cast<size_t>(row - y) * static_cast<size_t>(w) + (x0 - x)) * 4;
        auto* to = pixels_.data() + (static_cast<size_t>(row) * static_cast<size_t>(width_) + x0) * 4;
        std::copy(from, from + static_cast<size_t>(x1 - x0) * 4, to);
    }
    ++version_;
}

}  // namespace engine
