/*
 * Checks images from file to draw list. The Bitmap tests cover loading through Resources, decoding
 * on first use, releasing pixels and writing to them. The widget tests write small PNG files into
 * a temporary folder, add it as a resource root, set up an Image or RawImage and inspect the quads
 * from buildDrawList. The draw list tests add the hierarchy, group alpha and scenes built from a
 * JSON template.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/base/log.h"
#include "engine/scene/registry.h"
#include "engine/scene/template.h"
#include "engine/ui/button.h"
#include "engine/ui/register.h"
#include "ui_fixture.h"

using namespace engine;
using namespace engine::ui;
using engine::ui::testing::TempDir;
using engine::ui::testing::UiScene;

namespace {

// Both helpers measure along the axes between corners, so they hold only for quads that are not
// rotated. The result is in screen pixels, not canvas units.
float width(const UiQuad& q) {
    return q.corners[1].x - q.corners[0].x;
}
float height(const UiQuad& q) {
    return q.corners[3].y - q.corners[0].y;
}

}  // namespace

TEST(Bitmap, LoadsPngThroughResourcesAndRefusesBrokenFiles) {
    TempDir dir;
    Resources resources;
    resources.addRoot(dir.path);
    dir.png("coin", 37, 21);
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // load below.
    std::ofstream(dir.path / "broken.png") << "not a png";

    auto coin = resources.load<Bitmap>("coin");
    ASSERT_TRUE(coin);
    EXPECT_EQ(coin->width(), 37);
    EXPECT_EQ(coin->height(), 21);
    // Four bytes for each pixel, 37 * 21 * 4 = 3108 in all.
    EXPECT_EQ(coin->pixels().size(), 37u * 21u * 4u);
    EXPECT_EQ(resources.load<Bitmap>("coin"), coin) << "loaded once and shared";

    // The capture starts before the failing load, so that the message is caught. With no readable
    // header there is no size to keep, and the load itself fails.
    LogCapture log;
    EXPECT_FALSE(resources.load<Bitmap>("broken"));
    EXPECT_TRUE(log.contains("cannot decode image")) << log.text();
    EXPECT_TRUE(log.contains("broken.png")) << log.text();
}

// The size comes from the header at once; pixels that cannot be decoded (a cut-off file) are
// reported when first used and stay transparent, at the size the header gave.
TEST(Bitmap, ACutOffPngKeepsItsSizeAndReportsOnFirstUse) {
    TempDir dir;
    Resources resources;
    resources.addRoot(dir.path);
    dir.png("cut", 12, 8);
    // A PNG's signature and header chunk take up the first 33 bytes, so 40 bytes keep the size and
    // lose the pixel data.
    std::filesystem::resize_file(dir.path / "cut.png", 40);

    auto cut = resources.load<Bitmap>("cut");
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->width(), 12);
    EXPECT_EQ(cut->height(), 8);
    // Starting the capture after the load shows that the message comes from the first call to
    // pixels and not from loading.
    LogCapture log;
    const auto& pixels = cut->pixels();
    EXPECT_TRUE(log.contains("cannot decode image")) << log.text();
    EXPECT_TRUE(log.contains("cut.png")) << log.text();
    ASSERT_EQ(pixels.size(), 12u * 8u * 4u);
    EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](std::uint8_t v) { return v == 0; }));
}

// Released pixels (the renderer keeps its own copy) come back from the file when used again;
// an image made or changed in memory has nothing to come back from and keeps its pixels.
TEST(Bitmap, ReleasedPixelsAreReadAgainOnlyWhereTheFileStillHoldsThem) {
    TempDir dir;
    Resources resources;
    resources.addRoot(dir.path);
    dir.png("coin", 5, 3);
    dir.png("badge", 2, 2);
    auto coin = resources.load<Bitmap>("coin");
    // This has to be a copy: a reference into the bitmap would not keep the decoded bytes through
    // the release.
    const std::vector<std::uint8_t> decoded = coin->pixels();
    coin->releasePixels();
    EXPECT_EQ(coin->pixels(), decoded);

    auto badge = resources.load<Bitmap>("badge");
    const std::vector<std::uint8_t> red{255, 0, 0, 255};
    // The write makes the bitmap differ from its file, so the release below must not drop the
    // pixels.
    badge->write(1, 1, 1, 1, red);
    badge->releasePixels();
    // Pixels are stored row by row with four bytes each, so this is byte 13, the green of pixel
    // (1, 1), which is 0 in the red that was written.
    EXPECT_EQ(badge->pixels()[(1 * 2 + 1) * 4 + 1], 0) << "the written pixel is kept";

    Bitmap made(1, 1, red);
    made.releasePixels();
    EXPECT_EQ(made.pixels(), red);
}

TEST(Bitmap, WritesBumpTheVersionAndStayInside) {
    Bitmap image(4, 4);
    const auto before = image.version();
    const std::vector<std::uint8_t> red{255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
    // The 2 by 2 block starts at the last pixel of a 4 by 4 image, so three of its four pixels
    // fall outside and must be dropped. The one left starts at byte (3 * 4 + 3) * 4 = 60 of 64.
    image.write(3, 3, 2, 2, red);
    EXPECT_GT(image.version(), before);
    EXPECT_EQ(image.pixels()[(3 * 4 + 3) * 4], 255) << "the one pixel inside is written";
    // Equal size does not make two bitmaps share an id.
    EXPECT_NE(Bitmap(1, 1).id(), Bitmap(1, 1).id());
}

TEST(ImageWidget, NativeSizeIsTheSpritesPixelSize) {
    TempDir dir;
    UiScene ui;
    ui.scene.resources().addRoot(dir.path);
    dir.png("icon", 37, 21);
    Node& n = ui.panel("Icon", {0, 0}, {500, 500});
    auto* image = n.getComponent<Image>();
    image->setSpritePath("icon");
    image->setNativeSize();
    EXPECT_EQ(n.getComponent<UiRect>()->size(), Vec2(37, 21));
    // The rect is x, y, width and height in sprite pixels, so the native size becomes 12 by 8
    // whatever the offset.
    image->setSpriteRect({10, 0, 12, 8});
    image->setNativeSize();
    EXPECT_EQ(n.getComponent<UiRect>()->size(), Vec2(12, 8)) << "a sub-rect's size";
}

TEST(ImageWidget, FillAmountCutsTheQuadFromTheRight) {
    TempDir dir;
    UiScene ui({540, 960});
    ui.scene.resources().addRoot(dir.path);
    dir.png("bar", 100, 10);
    auto* bar = ui.panel("Loading", {0, 0}, {800, 40}).getComponent<Image>();
    bar->setSpritePath("bar");
    struct Case {
        float fill;
        size_t quads;
        float screenWidth;
        float u1;
    };
    // The screen halves canvas units: the 800 wide bar is 400 pixels, starting at (540 - 400) / 2
    // = 70. A fill of 0.25 leaves 100 pixels and ends the texture at 0.25. A fill of 0 draws no
    // quad at all, and 7 is clamped to 1.
    const Case cases[] = {
        {1, 1, 400, 1}, {0.5f, 1, 200, 0.5f}, {0.25f, 1, 100, 0.25f}, {0, 0, 0, 0}, {7, 1, 400, 1}};
    for (const auto& c : cases) {
        bar->setFillAmount(c.fill);
        const auto quads = ui.ui.buildDrawList();
        ASSERT_EQ(quads.size(), c.quads) << "fill " << c.fill;
        if (c.quads == 0) continue;
        EXPECT_FLOAT_EQ(width(quads[0]), c.screenWidth) << "fill " << c.fill;
        EXPECT_FLOAT_EQ(quads[0].corners[0].x, 70) << "the left edge stays put";
        EXPECT_FLOAT_EQ(quads[0].uvRect.z, c.u1) << "the texture is cut, not squeezed";
    }
}

TEST(ImageWidget, SlicedSpritesKeepTheirCornersAndStretchTheMiddle) {
    TempDir dir;
    UiScene ui;
    ui.scene.resources().addRoot(dir.path);
    dir.png("panel", 100, 100);
    auto* image = ui.panel("Panel", {0, 0}, {600, 400}).getComponent<Image>();
    image->setSpritePath("panel");
    image->setBorder({32, 32, 32, 32});
    image->setType(ImageType::Sliced);
    auto quads = ui.ui.buildDrawList();
    // A sliced image is a 3 by 3 grid listed row by row, left to right within a row, so quad 0 is
    // a corner and quad 4 the middle. The borders stay 32 pixels while the middle takes the rest,
    // and its texture runs from 32 / 100 to 68 / 100.
    ASSERT_EQ(quads.size(), 9u);
    EXPECT_FLOAT_EQ(width(quads[0]), 32);
    EXPECT_FLOAT_EQ(height(quads[0]), 32);
    EXPECT_FLOAT_EQ(width(quads[4]), 600 - 64);
    EXPECT_FLOAT_EQ(height(quads[4]), 400 - 64);
    EXPECT_FLOAT_EQ(quads[4].uvRect.x, 0.32f);
    EXPECT_FLOAT_EQ(quads[4].uvRect.w, 0.68f);

    // The panel spans x 240..840, so half the fill cuts at 540. The right column starts at 808 and
    // vanishes, leaving two quads in each of the three rows.
    image->setFillAmount(0.5f);
    quads = ui.ui.buildDrawList();
    EXPECT_EQ(quads.size(), 6u) << "the right column is cut away";
    EXPECT_FLOAT_EQ(quads[1].corners[1].x, 540) << "the middle column ends at the cut";
}

TEST(DrawList, FollowsTheHierarchyAndMultipliesGroupAlphas) {
    UiScene ui;
    Node& dialog = ui.panel("Dialog", {0, 0}, {800, 800});
    // A group's alpha multiplies its own node and everything below it: OK ends at 0.8 * 0.5 = 0.4,
    // while its colour channels stay as set.
    dialog.addComponent<CanvasGroup>().setAlpha(0.5f);
    Node& ok = ui.panel("OK", {0, -200}, {300, 100}, &dialog);
    ok.getComponent<Image>()->setColour({0.18f, 0.8f, 0.44f, 0.8f});
    ui.panel("Hidden", {0, 0}, {10, 10}, &dialog).setActive(false);
    ui.panel("Toast", {0, 500}, {400, 100});
    const auto quads = ui.ui.buildDrawList();
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_FLOAT_EQ(quads[0].colour.a, 0.5f);
    EXPECT_FLOAT_EQ(quads[1].colour.a, 0.4f);
    EXPECT_FLOAT_EQ(quads[1].colour.g, 0.8f);
    EXPECT_FLOAT_EQ(quads[2].colour.a, 1.0f) << "the toast is outside the dialog's group";
    EXPECT_FLOAT_EQ(quads[2].corners[0].y, 960 + 500 - 50);
    EXPECT_FALSE(quads[0].texture) << "an image without a sprite is a plain colour";
}

TEST(DrawList, RegisteredComponentsBuildFromTemplates) {
    TempDir dir;
    UiScene ui({540, 960});
    // The template names its components by type, so the types have to be registered before
    // instantiate runs.
    registerUiComponents(ComponentRegistry::shared());
    ui.scene.resources().addRoot(dir.path);
    dir.png("ui_panel", 100, 100);
    std::ofstream(dir.path / "Dialog.json") << R"({
      "name": "Dialog", "components": [{"type": "UiRect", "size": [0, 0], "anchorMin": [0, 0], "anchorMax": [1, 1]},
                                       {"type": "Image", "colour": [0, 0, 0, 0.5]}],
      "children": [
        {"name": "Box", "components": [{"type": "UiRect", "size": [800, 600]},
            {"type": "Image", "sprite": "ui_panel", "border": [32, 32, 32, 32], "imageType": "Sliced"}]},
        {"name": "Title", "position": [0, 200, 0], "components": [{"type": "UiRect", "size": [600, 120]},
            {"type": "Text", "text": "胜利!", "fontSize": 96, "alignment": "MiddleCenter", "outlineWidth": 4}]},
        {"name": "Next", "position": [0, -200, 0], "components": [{"type": "UiRect", "size": [300, 100]},
            {"type": "Image", "fillAmount": 0.5}, {"type": "Button", "interactable": false}]}
      ]})";
    Node* dialog = ui.scene.instantiate("Dialog", &ui.canvas);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->getComponent<UiRect>()->size(), kReferenceResolution);
    EXPECT_FALSE(dialog->find("Next")->getComponent<Button>()->interactable());
    const auto quads = ui.ui.buildDrawList();
    // One backdrop, nine slices and the button make eleven quads; the title's text adds its own,
    // so only a minimum is checked.
    ASSERT_GE(quads.size(), 1u + 9u + 1u);
    EXPECT_FLOAT_EQ(width(quads[0]), 540) << "the backdrop covers the screen";
    EXPECT_FLOAT_EQ(quads[0].colour.a, 0.5f);
    EXPECT_EQ(quads[1].texture, ui.scene.resources().load<Bitmap>("ui_panel"));
    // 300 units are 150 pixels on this screen, and a fill of 0.5 leaves 75.
    EXPECT_FLOAT_EQ(width(quads.back()), 75) << "the half-filled button, last in the hierarchy";
}

TEST(RawImageWidget, ShowsItsTextureWholeOrAPartAtNativeSize) {
    TempDir dir;
    UiScene ui;
    ui.scene.resources().addRoot(dir.path);
    dir.png("p_1", 64, 32);
    Node& n = ui.scene.createNode("ChildNode", &ui.canvas);
    // No UiRect is added by hand, yet the node has one once the RawImage is there.
    auto& raw = n.addComponent<RawImage>();
    raw.setTexturePath("p_1");
    raw.setNativeSize();
    EXPECT_EQ(n.getComponent<UiRect>()->size(), Vec2(64, 32));
    // The rect is set as x, y, width and height but drawn as two corners, so 0.25 plus 0.5 gives a
    // right edge of 0.75. The quad keeps its size; only the part of the texture changes.
    raw.setUvRect({0.25f, 0, 0.5f, 1});
    const auto quads = ui.ui.buildDrawList();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].uvRect, Vec4(0.25f, 0, 0.75f, 1));
    EXPECT_EQ(quads[0].texture, raw.texture());
    EXPECT_FLOAT_EQ(width(quads[0]), 64);
}
