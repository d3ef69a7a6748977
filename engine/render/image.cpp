#include "engine/render/image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

#include "engine/base/log.h"

namespace engine {

Image Image::filled(int width, int height, glm::u8vec4 colour) {
    Image image{width, height, {}};
    image.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (std::size_t i = 0; i < image.pixels.size(); i += 4) std::memcpy(&image.pixels[i], &colour, 4);
    return image;
}

glm::u8vec4 Image::at(int x, int y) const {
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

void Image::set(int x, int y, glm::u8vec4 colour) {
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    std::memcpy(&pixels[i], &colour, 4);
}

namespace {

std::optional<Image> fromStb(stbi_uc* data, int width, int height, const std::string& source) {
    const std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> owned(data, &stbi_image_free);
    if (!data) {
        log::error("image " + source + " not loaded: " + stbi_failure_reason());
        return std::nullopt;
    }
    Image image{width, height, {}};
    image.pixels.assign(data, data + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    return image;
}

}  // namespace

std::optional<Image> decodeImage(std::span<const std::byte> bytes, const std::string& source) {
    if (bytes.empty() || bytes.size() > INT_MAX) {
        log::error("image " + source + " not loaded: " + (bytes.empty() ? "no data" : "too large"));
        return std::nullopt;
    }
    int width = 0, height = 0, channels = 0;
    stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                          static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    return fromStb(data, width, height, source);
}

std::optional<Image> loadImage(const std::string& path) {
    int width = 0, height = 0, channels = 0;
    stbi_uc* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
    return fromStb(data, width, height, path);
}

bool savePng(const std::string& path, const Image& image) {
    if (image.empty() || image.pixels.size() != static_cast<std::size_t>(image.width) *
                                                    static_cast<std::size_t>(image.height) * 4) {
        log::error("image " + path + " not saved: empty or inconsistent image");
        return false;
    }
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4)) {
        log::error("image " + path + " not saved: cannot write the file");
        return false;
    }
    return true;
}

Image halved(const Image& image) {
    Image half = Image::filled(std::max(image.width / 2, 1), std::max(image.height / 2, 1), {0, 0, 0, 0});
    for (int y = 0; y < half.height; ++y) {
        for (int x = 0; x < half.width; ++x) {
            glm::uvec4 sum{0};
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx)
                    sum += glm::uvec4(image.at(std::min(2 * x + dx, image.width - 1),
                                               std::min(2 * y + dy, image.height - 1)));
            half.set(x, y, glm::u8vec4((sum + 2u) / 4u));
        }
    }
    return half;
}

}  // namespace engine
