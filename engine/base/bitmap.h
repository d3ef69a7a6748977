#pragma once
// Bitmap: an RGBA image in memory, 8 bits a channel, top row first: what textures, sprites,
// sky-box faces and screenshots are made of. PNG in (any format stb_image reads) and out. Glyph
// atlases are coverage bitmaps instead: one byte a pixel, read as white with that alpha, a
// quarter of the memory here and in the texture made of them. Each bitmap carries a process-unique id and a
// version that grows on every change, so a renderer can upload it once and again only when it changes (glyph
// atlases grow while text is drawn); a copy is another bitmap with an id of its own.
//
// A PNG loaded as an asset is measured at once and decoded on the worker pool: screens that open
// with many images build and lay out without waiting, and the first use of the pixels (the
// upload) waits only for what is not decoded yet.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/base/math.h"

namespace engine {

class Resources;

enum class PixelFormat {
    Rgba,      // four bytes a pixel
    Coverage,  // one byte a pixel: white, the byte its alpha
};

class Bitmap {
public:
    Bitmap() : Bitmap(0, 0) {}
    // A transparent bitmap of the given size.
    Bitmap(int width, int height, PixelFormat format = PixelFormat::Rgba);
    // Takes the pixels (in `format`), cut or padded with transparent ones to width × height.
    Bitmap(int width, int height, std::vector<std::uint8_t> pixels, PixelFormat format = PixelFormat::Rgba);
    static Bitmap filled(int width, int height, glm::u8vec4 colour);

    Bitmap(const Bitmap& other);
    Bitmap& operator=(const Bitmap& other);
    Bitmap(Bitmap&&) noexcept = default;
    Bitmap& operator=(Bitmap&&) noexcept = default;
    ~Bitmap() = default;

    // As an asset of Resources: "<path>.png".
    static std::vector<std::string> extensions() { return {".png"}; }
    static std::shared_ptr<Bitmap> loadFile(const std::filesystem::path& file, Resources&);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }
    PixelFormat format() const { return format_; }
    int bytesPerPixel() const { return format_ == PixelFormat::Rgba ? 4 : 1; }
    const std::vector<std::uint8_t>& pixels() const {
        awaitPixels();
        return pixels_;
    }
    // Frees the decoded pixels of a bitmap read from a file, once they have been handed on (the
    // GPU keeps its own copy); a later use reads and decodes the file again. Other bitmaps, and
    // bitmaps written to, keep theirs: nothing could make them again.
    void releasePixels() const;
    std::uint64_t id() const { return id_; }
    std::uint64_t version() const { return version_; }

    glm::u8vec4 at(int x, int y) const;
    void set(int x, int y, glm::u8vec4 colour);
    // Copies a block of pixels in this bitmap's format (w × h, top row first) to (x, y); parts
    // outside are dropped.
    void write(int x, int y, int w, int h, std::span<const std::uint8_t> pixels);
    // The pixels to fill in place (a read-back of the frame); counts as a change.
    std::span<std::uint8_t> mutablePixels();

private:
    // The decoded pixels, or the reason they could not be decoded.
    struct Decoded {
        std::vector<std::uint8_t> rgba;
        std::string error;
    };
    Bitmap(int width, int height, std::future<Decoded> decoding, std::string source);
    void awaitPixels() const;
    static Decoded decode(const std::string& bytes);

    int width_ = 0;
    int height_ = 0;
    PixelFormat format_ = PixelFormat::Rgba;
    mutable std::vector<std::uint8_t> pixels_;
    mutable std::future<Decoded> decoding_;
    std::string source_;
    bool fromFile_ = false;  // the pixels are the file's, unchanged, and can be read again
    std::uint64_t id_ = 0;
    std::uint64_t version_ = 1;
};

// Decodes PNG bytes (or any format stb_image reads); `source` names the data in log lines.
std::optional<Bitmap> decodeBitmap(std::span<const std::uint8_t> bytes, const std::string& source);
std::optional<Bitmap> loadBitmap(const std::filesystem::path& file);
bool savePng(const std::filesystem::path& file, const Bitmap& bitmap);
// The bitmap at half its width and height (at least 1) in the same format, each pixel the mean of
// the 2 × 2 it covers: what a mipmap's second level holds.
Bitmap halved(const Bitmap& bitmap);

}  // namespace engine
