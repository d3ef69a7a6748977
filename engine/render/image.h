#pragma once
// RGBA images in memory, 8 bits a channel, top row first; PNG in and out.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/base/math.h"

namespace engine {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4 bytes

    static Image filled(int width, int height, glm::u8vec4 colour);
    bool empty() const { return width <= 0 || height <= 0; }
    glm::u8vec4 at(int x, int y) const;
    void set(int x, int y, glm::u8vec4 colour);
};

// Decodes PNG (or any format stb_image reads) into RGBA; `source` names the data in log lines.
std::optional<Image> decodeImage(std::span<const std::byte> bytes, const std::string& source);
std::optional<Image> loadImage(const std::string& path);
bool savePng(const std::string& path, const Image& image);
// The image at half its width and height (at least 1), each pixel the mean of the 2 × 2 it
// covers: what a mipmap's second level holds.
Image halved(const Image& image);

}  // namespace engine
