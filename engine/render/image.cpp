/*
 * Creates, reads, writes and halves pictures held as four bytes a pixel, leaving the file formats
 * to stb_image and stb_image_write. Both ways of loading ask stb for four channels and end in
 * fromStb, which takes over the decoded buffer and turns a failure into a log line and an empty
 * optional. Pixel access does no range check, so callers keep x and y inside the picture.
 */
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
    // The factors are widened before multiplying, so a large picture's byte count is not computed
    // in int.
    image.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (std::size_t i = 0; i < image.pixels.size(); i += 4) std::memcpy(&image.pixels[i], &colour, 4);
    return image;
}

glm::u8vec4 Image::at(int x, int y) const {
    // Rows follow one another: in a picture 10 wide, pixel (3, 2) starts at byte (2 * 10 + 3) * 4
    // = 92.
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
    // Takes ownership before anything else, so stb's own function frees the buffer on return and
    // also if the copy below throws. A null pointer is not passed to the deleter.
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
    // stb takes the length as an int, so anything above INT_MAX could not be passed on intact.
    if (bytes.empty() || bytes.size() > INT_MAX) {
        log::error("image " + source + " not loaded: " + (bytes.empty() ? "no data" : "too large"));
        return std::nullopt;
    }
    int width = 0, height = 0, channels = 0;
    // The final 4 makes stb convert to RGBA whatever the data holds; `channels` receives the
    // source's own count and is not used.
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
    // The writer reads width * height * 4 bytes whatever the vector's length, so a mismatch is
    // refused before the call.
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
    // Division drops an odd last column or row: a width of 5 gives 2, made from source columns 0
    // to 3.
    const int width = std::max(image.width / 2, 1);
    const int height = std::max(image.height / 2, 1);
    Image half{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
    const std::size_t row = static_cast<std::size_t>(image.width) * 4;
    for (int y = 0; y < height; ++y) {
        // The clamps here and on the columns matter when a side is 1: for a single row, 2 * y + 1
        // = 1 is pulled back to 0 and that row counts twice.
        const std::uint8_t* top =
            &image.pixels[static_cast<std::size_t>(std::min(2 * y, image.height - 1)) * row];
        const std::uint8_t* bottom =
            &image.pixels[static_cast<std::size_t>(std::min(2 * y + 1, image.height - 1)) * row];
        std::uint8_t* out = &half.pixels[static_cast<std::size_t>(y) * width * 4];
        for (int x = 0; x < width; ++x) {
            const std::size_t left = static_cast<std::size_t>(std::min(2 * x, image.width - 1)) * 4;
            const std::size_t right = static_cast<std::size_t>(std::min(2 * x + 1, image.width - 1)) * 4;
            // The bytes add up as int, at most 4 * 255 + 2 = 1022, so nothing wraps. Adding 2
            // rounds to nearest: 1, 1, 1 and 0 give 5 / 4 = 1 rather than 0.
            for (std::size_t c = 0; c < 4; ++c)
                out[x * 4 + c] = static_cast<std::uint8_t>(
                    (top[left + c] + top[right + c] + bottom[left + c] + bottom[right + c] + 2) / 4);
        }
    }
    return half;
}

}  // namespace engine
