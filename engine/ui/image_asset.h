#pragma once
// An RGBA8 image in memory (top row first), loadable from PNG through Resources. Images carry a
// process-unique id and a version that grows on every change, so a renderer can upload them once
// and upload again only when they change (glyph atlases grow while text is drawn). A PNG loaded
// from a file is measured at once and decoded on a worker thread: screens that open with many
// images build and lay out without waiting, and the first use of the pixels (the upload) waits
// only for what is not decoded yet.
#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class Resources;

class ImageAsset {
public:
    // A transparent black image of the given size.
    ImageAsset(int width, int height);
    ImageAsset(int width, int height, std::vector<std::uint8_t> rgba);

    static std::vector<std::string> extensions() { return {".png"}; }
    static std::shared_ptr<ImageAsset> loadFile(const std::filesystem::path& file, Resources&);
    // Decodes PNG bytes (any format stb_image reads); null with a log line naming `source`.
    static std::shared_ptr<ImageAsset> decode(std::span<const std::uint8_t> bytes, const std::string& source);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const {
        awaitPixels();
        return pixels_;
    }
    // Frees the decoded pixels of an image read from a file, once they have been handed on (the
    // GPU keeps its own copy); a later use reads and decodes the file again. Other images, and
    // images written to, keep theirs: nothing could make them again.
    void releasePixels() const;
    std::uint64_t id() const { return id_; }
    std::uint64_t version() const { return version_; }

    // Copies a block of RGBA pixels (w × h, top row first) to (x, y); parts outside are dropped.
    void write(int x, int y, int w, int h, std::span<const std::uint8_t> rgba);

private:
    // The decoded pixels, or the reason they could not be decoded.
    struct Decoded {
        std::vector<std::uint8_t> rgba;
        std::string error;
    };
    ImageAsset(int width, int height, std::future<Decoded> decoding, std::string source);
    void awaitPixels() const;
    static Decoded decodeFile(const std::string& bytes);

    int width_;
    int height_;
    mutable std::vector<std::uint8_t> pixels_;
    mutable std::future<Decoded> decoding_;
    std::string source_;
    bool fromFile_ = false;  // the pixels are the file's, unchanged, and can be read again
    std::uint64_t id_;
    std::uint64_t version_ = 1;
};

}  // namespace engine
