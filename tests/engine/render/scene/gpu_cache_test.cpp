// The GPU cache uploading images through a real renderer on SDL's offscreen driver.
#include "engine/render/scene/gpu_cache.h"

#include "engine/ui/image_asset.h"
#include "tests/engine/render/render_fixture.h"

namespace engine {
namespace {

class GpuCacheUpload : public RenderFixture {};

// An image only ever drawn at half size or less is uploaded smaller; the first draw that shows
// it larger brings the full size back, and it stays full size.
TEST_F(GpuCacheUpload, ImagesShownSmallAreUploadedSmallUntilADrawNeedsMore) {
    render::GpuCache cache(*renderer_);
    auto sprite = std::make_shared<ImageAsset>(64, 30);
    const TextureOptions options{.smooth = true, .repeat = false};
    const auto sizeAt = [&](int reduction) {
        return *renderer_->textureSize(cache.texture(sprite, options, reduction));
    };
    EXPECT_EQ(sizeAt(4), glm::ivec2(16, 7));
    EXPECT_EQ(sizeAt(2), glm::ivec2(32, 15));
    EXPECT_EQ(sizeAt(4), glm::ivec2(32, 15)) << "never smaller again";
    EXPECT_EQ(sizeAt(1), glm::ivec2(64, 30));
}

TEST(HalvedImage, EachPixelIsTheMeanOfTheFourItCovers) {
    Image image = Image::filled(3, 2, {0, 0, 0, 0});
    image.set(0, 0, {200, 0, 0, 255});
    image.set(1, 1, {0, 100, 0, 255});
    image.set(2, 0, {9, 9, 9, 9});  // the odd column falls off
    const Image half = halved(image);
    ASSERT_EQ(half.width, 1);
    ASSERT_EQ(half.height, 1);
    EXPECT_EQ(half.at(0, 0), glm::u8vec4(50, 25, 0, 128));
    EXPECT_EQ(halved(Image::filled(1, 1, {7, 7, 7, 7})).at(0, 0), glm::u8vec4(7, 7, 7, 7));
}

}  // namespace
}  // namespace engine
