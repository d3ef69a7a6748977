/*
 * Draws the scene into a PNG and compares its pixels with what the scene's nodes say should be
 * there. shootScreen renders the next frame and wraps the picture in a ScreenShot, which turns
 * node rectangles from canvas units into pixels and samples them. The picture is fixed, but node
 * positions, colours and sprites are read from the live scene at each query, so no frames should
 * run between the shot and its checks. The scene is held by reference and must outlive the
 * ScreenShot.
 */
#include "tests/game/ui/flow/screen_shot.h"

#include <algorithm>
#include <set>

#include "engine/app/screenshot.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"
#include "engine/ui/text.h"

namespace uitest {
namespace {

constexpr float kCanvasWidth = 1080;
constexpr float kCanvasHeight = 1920;

// Rounds rather than cuts off, so that a channel a hair below a whole number, such as 101.99 for
// 0.4, still gives 102. Alpha is dropped.
glm::ivec3 toRgb(engine::Vec4 colour) {
    return glm::ivec3(glm::round(engine::Vec3(colour) * 255.0f));
}

bool near(glm::ivec3 a, glm::ivec3 b, int tolerance) {
    const glm::ivec3 d = glm::abs(a - b);
    return std::max({d.x, d.y, d.z}) <= tolerance;
}

// Grows from the first corner, so the order of the corners does not matter; a turned node gets the
// upright box around it.
engine::ui::Rect canvasBounds(const engine::Node& node) {
    const auto corners = engine::ui::canvasCorners(node);
    engine::ui::Rect bounds{corners[0], corners[0]};
    for (const engine::Vec2 c : corners) {
        bounds.min = glm::min(bounds.min, c);
        bounds.max = glm::max(bounds.max, c);
    }
    return bounds;
}

// Where a point of a node's rectangle (0..1 across it) falls in its sprite's pixels: straight
// across a simple image; through the nine parts of a sliced one, whose borders keep their size.
engine::Vec2 spritePixel(const engine::ui::Image& image, engine::Vec2 fraction, engine::Vec2 size) {
    const engine::Vec4 part = image.sprite().pixelRect();
    const engine::Vec2 partSize{part.z, part.w};
    if (image.type() != engine::ui::ImageType::Sliced || !image.sprite().sliced())
        return engine::Vec2(part.x, part.y) + fraction * partSize;
    const engine::Vec4 border = image.sprite().border;                     // left, bottom, right, top
    const engine::Vec2 low{border.x, border.w}, high{border.z, border.y};  // in top-left pixel rows
    engine::Vec2 at = fraction * size;
    engine::Vec2 out;
    for (int axis = 0; axis < 2; ++axis) {
        // Example for one axis with a size of 200, a 60-pixel sprite and borders of 20: 10 stays
        // 10, 190 becomes 60 - (200 - 190) = 50, and 100 becomes 20 + 80 / 160 * 20 = 30. The
        // lower limit of 1 avoids a division by zero when the borders fill the whole rectangle.
        if (at[axis] < low[axis])
            out[axis] = at[axis];
        else if (at[axis] > size[axis] - high[axis])
            out[axis] = partSize[axis] - (size[axis] - at[axis]);
        else
            out[axis] = low[axis] + (at[axis] - low[axis]) /
                                        std::max(size[axis] - low[axis] - high[axis], 1.0f) *
                                        (partSize[axis] - low[axis] - high[axis]);
    }
    return engine::Vec2(part.x, part.y) + out;
}

}  // namespace

glm::ivec3 rgb(unsigned hex) {
    return {static_cast<int>(hex >> 16 & 0xFF), static_cast<int>(hex >> 8 & 0xFF),
            static_cast<int>(hex & 0xFF)};
}

glm::ivec3 ScreenShot::at(engine::Vec2 canvas) const {
    // Canvas y grows upwards and picture rows downwards, hence the subtraction below. In a 540 x
    // 960 picture the canvas point (270, 1440) is x 135, y 240.
    const int x = static_cast<int>(canvas.x * static_cast<float>(image_.width()) / kCanvasWidth);
    const int y =
        static_cast<int>((kCanvasHeight - canvas.y) * static_cast<float>(image_.height()) / kCanvasHeight);
    if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height()) return glm::ivec3(-1);
    const glm::u8vec4 p = image_.at(x, y);
    return {p.r, p.g, p.b};
}

glm::ivec3 ScreenShot::at(const std::string& path, engine::Vec2 offset) const {
    return at(engine::ui::canvasCentre(node(path)) + offset);
}

int ScreenShot::pixelsLike(const std::string& path, glm::ivec3 colour, int tolerance) const {
    const engine::ui::Rect bounds = canvasBounds(node(path));
    // In canvas units, so 2 for a picture 540 wide. Starting half a step in keeps the samples off
    // the rectangle's edge: 100 x 40 units give 50 x 20 samples.
    const float step = kCanvasWidth / static_cast<float>(std::max(image_.width(), 1));  // one pixel
    int count = 0;
    for (float y = bounds.min.y + step / 2; y < bounds.max.y; y += step)
        for (float x = bounds.min.x + step / 2; x < bounds.max.x; x += step)
            if (near(at(engine::Vec2{x, y}), colour, tolerance)) ++count;
    return count;
}

::testing::AssertionResult ScreenShot::showsText(const std::string& path) const {
    const auto* text = node(path).getComponent<engine::ui::Text>();
    if (!text) return ::testing::AssertionFailure() << path << " has no text";
    // A glyph stroke at half the canvas size is a few pixels wide: a word leaves dozens.
    constexpr int kStrokePixels = 12;
    const int fill = pixelsLike(path, toRgb(text->colour()));
    if (fill < kStrokePixels)
        return ::testing::AssertionFailure()
               << path << " (\"" << text->text() << "\"): " << fill << " pixels in its colour";
    if (text->outlineWidth() > 0) {
        const int outline = pixelsLike(path, toRgb(text->outlineColour()));
        if (outline < kStrokePixels)
            return ::testing::AssertionFailure()
                   << path << " (\"" << text->text() << "\"): " << outline << " pixels in its outline colour";
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult ScreenShot::showsSprite(const std::string& path) const {
    const engine::Node& n = node(path);
    const auto* image = n.getComponent<engine::ui::Image>();
    if (!image || image->sprite().empty()) return ::testing::AssertionFailure() << path << " shows no sprite";
    const engine::Bitmap& picture = *image->sprite().image;
    const auto& pixels = picture.pixels();
    const engine::ui::Rect bounds = canvasBounds(n);
    const engine::Vec2 size = engine::ui::rectSize(n);
    int opaque = 0, matching = 0;
    for (int j = 1; j < 8; ++j)
        for (int i = 1; i < 8; ++i) {
            const engine::Vec2 fraction{i / 8.0f, j / 8.0f};  // from the top left
            const engine::Vec2 p = glm::floor(spritePixel(*image, fraction, size));
            const int px = std::clamp(static_cast<int>(p.x), 0, picture.width() - 1);
            const int py = std::clamp(static_cast<int>(p.y), 0, picture.height() - 1);
            const size_t index =
                (static_cast<size_t>(py) * static_cast<size_t>(picture.width()) + static_cast<size_t>(px)) *
                4;
            // A see-through point mixes with whatever lies behind it, so its colour cannot be
            // predicted; it counts for neither total.
            if (pixels[index + 3] < 250) continue;
            ++opaque;
            const glm::ivec3 expected = toRgb(engine::Vec4(pixels[index] / 255.0f, pixels[index + 1] / 255.0f,
                                                           pixels[index + 2] / 255.0f, 1) *
                                              image->colour());
            // The fraction runs down from the top and canvas y runs up, so a y of 1/8 in a box
            // from 0 to 80 lands at 70.
            const engine::Vec2 canvas{bounds.min.x + fraction.x * (bounds.max.x - bounds.min.x),
                                      bounds.max.y - fraction.y * (bounds.max.y - bounds.min.y)};
            if (near(at(canvas), expected, 40)) ++matching;
        }
    // Needed because 0 * 2 < 0 is false: without it a sprite with no opaque sample would pass.
    if (opaque == 0)
        return ::testing::AssertionFailure() << path << ": no opaque point of its sprite sampled";
    // Half is enough, as children may cover the rest: 20 of 40 passes, 19 fails.
    if (matching * 2 < opaque)
        return ::testing::AssertionFailure()
               << path << ": " << matching << " of " << opaque << " sampled points show its sprite";
    return ::testing::AssertionSuccess();
}

engine::Node& ScreenShot::node(const std::string& path) const {
    engine::Node* found = scene_.root().find(path);
    // A wrong path throws, which GoogleTest reports as a failure of the running test, so callers
    // need no null check.
    if (!found) throw std::runtime_error("no node at " + path);
    return *found;
}

ScreenShot shootScreen(engine::Scene& scene, const std::string& name) {
    const auto pictures = std::filesystem::path(ALTRIX_BINARY_DIR) / "screens";
    std::filesystem::create_directories(pictures);
    engine::ScreenshotRequest request;
    request.path = (pictures / (name + ".png")).string();
    request.frame = scene.time().frameCount + 1;
    auto result = engine::renderHeadlessScreenshot(scene, request);
    // EXPECT records a failed draw but lets the function go on and return a ScreenShot, so the
    // calling test keeps running.
    EXPECT_EQ(result.status, engine::ScreenshotResult::Status::Taken) << name << ": " << result.error;
    // A drawn screen is more than a few colours.
    std::set<uint32_t> colours;
    // The strides thin the picture out to a coarse grid: 26 rows of 19 samples at 540 x 960.
    for (int y = 0; y < result.image.height(); y += 37)
        for (int x = 0; x < result.image.width(); x += 29) {
            const auto c = result.image.at(x, y);
            colours.insert(c.r << 16 | c.g << 8 | c.b);
        }
    EXPECT_GT(colours.size(), 8u) << name;
    return ScreenShot(scene, std::move(result.image));
}

}  // namespace uitest
