/*
 * Decodes an image file through stb_image, always asking for four channels, and copies the pixels
 * out so that stb's buffer is freed before returning; failure gives nullopt.
 */
#include "png_image.h"

#include <stb_image.h>

namespace sprites_test {

std::optional<PngImage> readPng(const std::filesystem::path& file) {
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load(file.string().c_str(), &width, &height, &channels, 4);
    if (!pixels) return std::nullopt;
    PngImage image{width, height,
                   std::vector<std::uint8_t>(pixels, pixels + static_cast<size_t>(width) * height * 4)};
    stbi_image_free(pixels);
    return image;
}

}  // namespace sprites_test
