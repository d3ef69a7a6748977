#include "engine/base/bitmap.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/base/log.h"

namespace engine {
namespace {

std::span<const std::uint8_t> bytesOf(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(Bitmaps, PngRoundTripKeepsEveryPixelAndRowOrder) {
    Bitmap image = Bitmap::filled(5, 3, {10, 20, 30, 255});
    image.set(0, 0, {255, 0, 0, 255});  // top left
    image.set(4, 2, {0, 0, 255, 128});  // bottom right, half transparent
    const std::filesystem::path path = std::filesystem::path(testing::TempDir()) / "bitmap_test.png";
    ASSERT_TRUE(savePng(path, image));

    std::ifstream file(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const std::optional<Bitmap> decoded = decodeBitmap(bytesOf(bytes), "memory");
    const std::optional<Bitmap> loaded = loadBitmap(path);
    ASSERT_TRUE(decoded && loaded);
    EXPECT_EQ(decoded->width(), 5);
    EXPECT_EQ(decoded->height(), 3);
    EXPECT_EQ(decoded->pixels(), image.pixels());
    EXPECT_EQ(loaded->pixels(), image.pixels());
    std::filesystem::remove(path);
}

// A renderer keys its uploads by id and version: a change must show in the version, and a copy
// that then changes apart must not pass for the original.
TEST(Bitmaps, ChangesRaiseTheVersionAndACopyHasAnIdOfItsOwn) {
    Bitmap image(4, 4);
    const std::uint64_t before = image.version();
    image.write(2, 2, 4, 4, std::vector<std::uint8_t>(64, 255));  // clipped to the 2 × 2 corner
    EXPECT_GT(image.version(), before);
    EXPECT_EQ(image.at(3, 3), glm::u8vec4(255));
    EXPECT_EQ(image.at(1, 1), glm::u8vec4(0));

    const Bitmap copy = image;
    EXPECT_NE(copy.id(), image.id());
    EXPECT_EQ(copy.pixels(), image.pixels());
}

TEST(Bitmaps, UnreadableDataIsLoggedAndRefused) {
    LogCapture log;
    EXPECT_FALSE(decodeBitmap(bytesOf("\x89PNG but not really"), "broken.png"));
    EXPECT_FALSE(decodeBitmap({}, "empty.png"));
    EXPECT_FALSE(loadBitmap("/nonexistent/picture.png"));
    EXPECT_FALSE(savePng("/nonexistent/folder/out.png", Bitmap::filled(2, 2, {0, 0, 0, 255})));
    EXPECT_FALSE(savePng("unused.png", Bitmap{}));
    EXPECT_TRUE(log.contains("image broken.png not loaded"));
    EXPECT_TRUE(log.contains("image empty.png not loaded: no data"));
    EXPECT_TRUE(log.contains("image /nonexistent/picture.png not loaded"));
    EXPECT_TRUE(log.contains("not saved"));
}

TEST(Bitmaps, HalvedTakesTheMeanOfTheFourPixelsEachCovers) {
    Bitmap image = Bitmap::filled(3, 2, {0, 0, 0, 0});
    image.set(0, 0, {200, 0, 0, 255});
    image.set(1, 1, {0, 100, 0, 255});
    image.set(2, 0, {9, 9, 9, 9});  // the odd column falls off
    const Bitmap half = halved(image);
    ASSERT_EQ(half.width(), 1);
    ASSERT_EQ(half.height(), 1);
    EXPECT_EQ(half.at(0, 0), glm::u8vec4(50, 25, 0, 128));
    EXPECT_EQ(halved(Bitmap::filled(1, 1, {7, 7, 7, 7})).at(0, 0), glm::u8vec4(7, 7, 7, 7));
}

// Glyph atlases hold one byte a pixel: every reader and the mipmap and PNG writers must step by
// one byte, not four, and read it as white with that alpha.
TEST(Bitmaps, CoverageBitmapsReadAsWhiteWithTheirAlpha) {
    Bitmap coverage(4, 2, PixelFormat::Coverage);
    ASSERT_EQ(coverage.pixels().size(), 8u);
    coverage.write(2, 0, 3, 1, std::vector<std::uint8_t>{40, 80, 120});  // the third is clipped
    coverage.set(0, 1, {0, 0, 0, 200});
    EXPECT_EQ(coverage.at(3, 0), glm::u8vec4(255, 255, 255, 80));
    EXPECT_EQ(coverage.at(0, 1), glm::u8vec4(255, 255, 255, 200));
    EXPECT_EQ(coverage.at(1, 1), glm::u8vec4(255, 255, 255, 0));

    const Bitmap half = halved(coverage);
    EXPECT_EQ(half.format(), PixelFormat::Coverage);
    EXPECT_EQ(half.pixels(), (std::vector<std::uint8_t>{50, 30}));
    EXPECT_EQ(Bitmap(coverage).format(), PixelFormat::Coverage);

    const std::filesystem::path path = std::filesystem::path(testing::TempDir()) / "coverage_test.png";
    ASSERT_TRUE(savePng(path, coverage));
    const std::optional<Bitmap> loaded = loadBitmap(path);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->at(2, 0), glm::u8vec4(255, 255, 255, 40));
    EXPECT_EQ(loaded->at(0, 1), glm::u8vec4(255, 255, 255, 200));
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace engine
