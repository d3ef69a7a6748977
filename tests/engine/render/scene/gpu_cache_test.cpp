// The GPU cache uploading images through a real renderer on SDL's offscreen driver.
#include "engine/render/scene/gpu_cache.h"

#include "engine/base/bitmap.h"
#include "tests/engine/render/render_fixture.h"

namespace engine {
namespace {

class GpuCacheUpload : public RenderFixture {};

// An image only ever drawn at half size or less is uploaded smaller; the first draw that shows
// it larger brings the full size back, and it stays full size.
TEST_F(GpuCacheUpload, ImagesShownSmallAreUploadedSmallUntilADrawNeedsMore) {
    render::GpuCache cache(*renderer_);
    auto sprite = std::make_shared<Bitmap>(64, 30);
    const TextureOptions options{.smooth = true, .repeat = false};
    const auto sizeAt = [&](int reduction) {
        return *renderer_->textureSize(cache.texture(sprite, options, reduction));
    };
    EXPECT_EQ(sizeAt(4), glm::ivec2(16, 7));
    EXPECT_EQ(sizeAt(2), glm::ivec2(32, 15));
    EXPECT_EQ(sizeAt(4), glm::ivec2(32, 15)) << "never smaller again";
    EXPECT_EQ(sizeAt(1), glm::ivec2(64, 30));
}

}  // namespace
}  // namespace engine
