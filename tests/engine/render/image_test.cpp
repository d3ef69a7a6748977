/*
 * Takes images through PNG and back, and feeds the reader and writer input they must refuse. The
 * round trip decodes the saved file twice, once from bytes in memory and once by path, and both
 * must give the original pixels. Refusals come back as an empty optional or false, with the reason
 * in the log.
 */
#include "engine/render/image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/base/log.h"

namespace engine {
namespace {

TEST(ImageTest, PngRoundTripKeepsEveryPixelAndRowOrder) {
    // Width and height differ and two opposite corners are marked, so swapped dimensions or
    // flipped rows cannot go unnoticed. The second mark also checks that partial alpha survives.
    Image image = Image::filled(5, 3, {10, 20, 30, 255});
    image.set(0, 0, {255, 0, 0, 255});  // top left
    image.set(4, 2, {0, 0, 255, 128});  // bottom right, half transparent
    const std::string path = (std::filesystem::path(testing::TempDir()) / "image_test.png").string();
    ASSERT_TRUE(savePng(path, image));

    std::ifstream file(path, std::ios::binary);
    const std::vector<char> chars{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const std::optional<Image> decoded = decodeImage(std::as_bytes(std::span(chars)), "memory");
    const std::optional<Image> loaded = loadImage(path);
    ASSERT_TRUE(decoded && loaded);
    EXPECT_EQ(decoded->width, 5);
    EXPECT_EQ(decoded->height, 3);
    EXPECT_EQ(decoded->pixels, image.pixels);
    EXPECT_EQ(loaded->pixels, image.pixels);
    std::filesystem::remove(path);
}

TEST(ImageTest, UnreadableDataIsLoggedAndRefused) {
    LogCapture log;
    // Begins like the PNG signature but breaks off after four bytes, so a look at the first
    // letters is not enough to refuse it.
    const std::string garbage = "\x89PNG but not really";
    EXPECT_FALSE(decodeImage(std::as_bytes(std::span(garbage)), "broken.png"));
    EXPECT_FALSE(decodeImage({}, "empty.png"));
    EXPECT_FALSE(loadImage("/nonexistent/picture.png"));
    EXPECT_FALSE(savePng("/nonexistent/folder/out.png", Image::filled(2, 2, {0, 0, 0, 255})));
    EXPECT_FALSE(savePng("unused.png", Image{}));
    EXPECT_TRUE(log.contains("image broken.png not loaded"));
    EXPECT_TRUE(log.contains("image empty.png not loaded: no data"));
    EXPECT_TRUE(log.contains("image /nonexistent/picture.png not loaded"));
    EXPECT_TRUE(log.contains("not saved"));
}

}  // namespace
}  // namespace engine
