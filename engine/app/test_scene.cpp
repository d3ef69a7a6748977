/*
 * Builds a fixed demonstration scene in code: a small lit 3D world and a UI panel in front of it,
 * with no image files needed. The sprites are computed pixel by pixel by roundedRect() and
 * coinImage(), and small helpers create the nodes and their components. buildWorld() and
 * buildPanel() put these together with literal positions and colours and share nothing but the
 * scene, so either can be changed without touching the other.
 */
#include "engine/app/test_scene.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/render/scene/camera.h"
#include "engine/render/scene/lights.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/scene/node.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"
#include "engine/ui/text.h"

namespace engine {
namespace {

// The result is dereferenced unchecked, so this is for colour literals that fields::toColor
// accepts.
Vec4 hex(const char* text) {
    return *fields::toColor(Json(text));
}

// A rounded rectangle sprite with a vertical gradient (top to bottom) and anti-aliased corners;
// `soft` widens the edge into a blur (drop shadows).
std::shared_ptr<Bitmap> roundedRect(int size, float radius, Vec4 top, Vec4 bottom, float soft = 1.0f) {
    auto image = std::make_shared<Bitmap>(size, size);
    std::vector<std::uint8_t> pixels(static_cast<size_t>(size * size * 4));
    const float half = static_cast<float>(size) * 0.5f;
    for (int y = 0; y < size; ++y) {
        // Dividing by size - 1 gives the first row exactly `top` and the last exactly `bottom`;
        // size must be at least 2.
        const Vec4 c = glm::mix(top, bottom, static_cast<float>(y) / static_cast<float>(size - 1));
        for (int x = 0; x < size; ++x) {
            // Distance outside a rectangle shrunk by the radius, less the radius: the rounded edge.
            const Vec2 p = glm::abs(Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) - half);
            // The shape ends `soft` pixels inside the bitmap, which leaves room for the fade. For
            // size 96, radius 32 and soft 1 the inner rectangle reaches 48 - 32 - 1 = 15 from the
            // centre and the edge lies at 47.
            const Vec2 q = glm::max(p - (half - radius - soft), Vec2(0));
            const float outside = glm::length(q) - radius;
            // Half covered on the edge itself, fading over `soft` pixels. The shadow sprite (128,
            // 44, soft 14) has its edge 50 from the centre, so along the middle it is full up to
            // 43 and gone at 57, before the border at 64.
            const float coverage = std::clamp(0.5f - outside / soft, 0.0f, 1.0f);
            const size_t i =
                (static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4;
            for (int k = 0; k < 3; ++k)
                pixels[i + static_cast<size_t>(k)] = static_cast<std::uint8_t>(c[k] * 255.0f);
            // Coverage goes into alpha alone; the colour is not multiplied by it, so edge pixels
            // keep the gradient's colour.
            pixels[i + 3] = static_cast<std::uint8_t>(c.a * coverage * 255.0f);
        }
    }
    image->write(0, 0, size, size, pixels);
    return image;
}

// A gold coin: a rim, a face a shade lighter and a soft highlight.
std::shared_ptr<Bitmap> coinImage(int size) {
    auto image = std::make_shared<Bitmap>(size, size);
    std::vector<std::uint8_t> pixels(static_cast<size_t>(size * size * 4));
    const float r = static_cast<float>(size) * 0.5f;
    const Vec3 rim = Vec3(hex("#FF9F1C")), face = Vec3(hex("#FFC93C")), shine{1.0f, 0.96f, 0.78f};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const Vec2 d = Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) - r;
            const float dist = glm::length(d);
            // The outline fades over the last pixel: at size 110 the radius is 55, so a pixel
            // centre 54.5 away is half covered.
            const float coverage = std::clamp(r - dist, 0.0f, 1.0f);
            Vec3 c = dist > r * 0.78f ? rim : face;
            // The highlight is centred up and to the left of the middle and falls evenly to
            // nothing at 0.45 of the radius, 24.75 pixels for a coin of 110.
            const float highlight =
                std::clamp(1.0f - glm::length(d - Vec2(-r * 0.3f, -r * 0.3f)) / (r * 0.45f), 0.0f, 1.0f);
            c = glm::mix(c, shine, highlight * 0.6f);
            const size_t i =
                (static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4;
            for (int k = 0; k < 3; ++k)
                pixels[i + static_cast<size_t>(k)] = static_cast<std::uint8_t>(c[k] * 255.0f);
            pixels[i + 3] = static_cast<std::uint8_t>(coverage * 255.0f);
        }
    }
    image->write(0, 0, size, size, pixels);
    return image;
}

// The node has no parent, and its scale and rotation are left for the caller. The renderer added
// here is why callers may use getComponent() on the result without a null check.
Node& part(Scene& scene, const char* name, const char* mesh, Vec3 position, Vec4 colour) {
    Node& n = scene.createNode(name);
    n.setLocalPosition(position);
    auto& renderer = n.addComponent<render::MeshRenderer>();
    renderer.setPrimitive(mesh);
    renderer.material.colour = colour;
    return n;
}

// Positions are relative to the parent. The node gets just its rect; what it shows is added by
// slicedImage(), text() or the caller.
Node& uiNode(Scene& scene, const char* name, Node& parent, Vec2 position, Vec2 size) {
    Node& n = scene.createNode(name, &parent);
    n.setLocalPosition({position, 0});
    n.addComponent<ui::UiRect>().setSizeDelta(size);
    return n;
}

// Nine-slice drawing keeps the corners at their size and stretches the rest, so the border has to
// take in the rounding. In the 96 pixel sprites the curve ends 48 - 15 = 33 pixels in, within
// their border of 40.
ui::Image& slicedImage(Node& node, std::shared_ptr<Bitmap> image, float border) {
    auto& img = node.addComponent<ui::Image>();
    img.setSprite({std::move(image), {0, 0, 0, 0}, {border, border, border, border}});
    img.setType(ui::ImageType::Sliced);
    return img;
}

ui::Text& text(Node& node, const char* content, int size, Vec4 colour) {
    auto& t = node.addComponent<ui::Text>();
    t.setText(content);
    t.setFontSize(size);
    t.setColour(colour);
    // Text takes no pointer hits, so a press on a button's label goes to the button beneath.
    t.setRaycastTarget(false);
    return t;
}

void buildWorld(Scene& scene) {
    Node& camera = scene.createNode("Main Camera");
    camera.setLocalPosition({0, 4.2f, -8.5f});
    camera.lookAt({0, 1.0f, 3.0f});
    auto& view = camera.addComponent<render::Camera>();
    view.fieldOfView = 55;
    view.main = true;
    view.setSkyBox(render::SkyBox::preset("day"));
    auto& fog = camera.addComponent<render::Fog>();
    // The gate is about 17.9 units from the camera (4 down, 17.5 ahead), so the fog begins just
    // behind it.
    fog.start = 18;
    fog.end = 70;

    Node& sun = scene.createNode("Sun");
    sun.setLocalEulerAngles({52, -35, 0});
    sun.addComponent<render::DirectionalLight>().intensity = 1.05f;

    // With a cube one unit wide, the centre at -0.2 and height 0.4 put the top of the floor at
    // height 0, which the objects below rely on.
    Node& floor = part(scene, "Floor", "cube", {0, -0.2f, 2}, hex("#FFFFFF"));
    floor.setLocalScale({9, 0.4f, 24});
    auto& floorLook = floor.getComponent<render::MeshRenderer>()->material;
    floorLook.pattern = PatternMode::Checker;
    floorLook.secondColour = hex("#CFE9FF");
    floorLook.patternScale = 8;

    // Each of these rests on the floor because its height is half its scale; change both together.
    part(scene, "Ball", "sphere", {0, 1.0f, 0.5f}, hex("#FF6B8B")).setLocalScale(Vec3(2.0f));
    part(scene, "GoldBall", "sphere", {2.6f, 0.6f, 3.0f}, hex("#FFC145")).setLocalScale(Vec3(1.2f));
    part(scene, "MintBox", "cube", {-2.6f, 0.6f, 2.2f}, hex("#3DD6A3")).setLocalScale(Vec3(1.2f));
    Node& blue = part(scene, "BlueBox", "cube", {-1.2f, 0.45f, 6.0f}, hex("#4FA3FF"));
    blue.setLocalScale(Vec3(0.9f));
    blue.setLocalEulerAngles({0, 30, 0});
    Node& pillar = part(scene, "Pillar", "cylinder", {3.0f, 1.0f, 7.5f}, hex("#FFFFFF"));
    auto& stripes = pillar.getComponent<render::MeshRenderer>()->material;
    stripes.pattern = PatternMode::Stripes;
    stripes.secondColour = hex("#FF6B8B");

    // A glowing gate arch with a toy turning under it, and sparkles rising.
    Node& gate = part(scene, "Gate", "torus", {0, 0.2f, 9.0f}, hex("#FFFFFF"));
    gate.setLocalScale(Vec3(4.0f));
    gate.setLocalEulerAngles({90, 0, 0});
    auto& gateLook = gate.getComponent<render::MeshRenderer>()->material;
    gateLook.emission = Vec3(hex("#7CF5FF")) * 0.35f;
    gateLook.colour = hex("#7CF5FF");

    Node& toy = part(scene, "Toy", "capsule", {-3.2f, 1.0f, 6.5f}, hex("#FFC145"));
    toy.setLocalScale(Vec3(0.8f));
    auto& animator = toy.addComponent<Animator>();
    AnimationClip spin;
    spin.name = "Spin";
    spin.duration = 4;
    spin.loop = true;
    // The last key is a full turn, the same pose as the first, so the 4 second loop repeats
    // without a jump. The tilt of 20 stays constant.
    spin.tracks.push_back(
        {"", AnimatedProperty::Rotation, {{0, {0, 0, 20}}, {2, {0, 180, 20}}, {4, {0, 360, 20}}}});
    animator.addState(std::move(spin));

    Node& sparkles = scene.createNode("Sparkles");
    sparkles.setLocalPosition({0, 0.3f, 9.0f});
    auto& emitter = sparkles.addComponent<ParticleSystem>();
    emitter.settings.rate = 40;
    emitter.settings.lifetime = {1.0f, 1.6f};
    emitter.settings.speed = {1.5f, 2.5f};
    emitter.settings.size = {0.15f, 0.3f};
    emitter.settings.startColour = hex("#FFF3B0");
    // The end colour has zero alpha, so sparkles fade out instead of vanishing.
    emitter.settings.endColour = Vec4(Vec3(hex("#FFC93C")), 0.0f);
    emitter.settings.sizeOverLife = {1.0f, 0.3f};
    emitter.settings.radius = 1.6f;
    emitter.settings.additive = true;
    // A fixed seed, set before playing starts, makes the sparkles repeat from run to run, which
    // comparable screenshots need.
    emitter.reseed(7);
    emitter.play();
}

void buildPanel(Scene& scene) {
    Node& canvas = scene.createNode("Canvas");
    canvas.addComponent<ui::Canvas>();

    const auto panelSprite = roundedRect(96, 32, hex("#FFFFFF"), hex("#F2F6FA"));
    const auto shadowSprite = roundedRect(128, 44, Vec4(0, 0, 0, 0.22f), Vec4(0, 0, 0, 0.22f), 14);
    const auto buttonSprite = roundedRect(96, 32, hex("#FFC300"), hex("#FF8A00"));

    // The shadow is 24 units larger than the panel and 18 lower. With centred rects it shows 12 at
    // each side and 30 below, while its top stays 6 under the panel's top edge.
    slicedImage(uiNode(scene, "PanelShadow", canvas, {0, -618}, {944, 584}), shadowSprite, 56)
        .setRaycastTarget(false);
    Node& panel = uiNode(scene, "Panel", canvas, {0, -600}, {920, 560});
    slicedImage(panel, panelSprite, 40);

    text(uiNode(scene, "Title", panel, {0, 170}, {860, 130}), "你好，球球！", 80, hex("#333333"));

    Node& coin = uiNode(scene, "Coin", panel, {-150, 20}, {110, 110});
    coin.addComponent<ui::Image>().setSprite({coinImage(110), {0, 0, 0, 0}, {0, 0, 0, 0}});
    // Left alignment keeps the number beside the coin however many digits it has: the coin ends at
    // -150 + 55 = -95 and this rect starts at 60 - 150 = -90.
    auto& count = text(uiNode(scene, "Count", panel, {60, 20}, {300, 110}), "1250", 64, hex("#333333"));
    count.setAlignment({ui::HorizontalAlign::Left, ui::VerticalAlign::Middle});

    Node& button = uiNode(scene, "StartButton", panel, {0, -160}, {560, 150});
    slicedImage(button, buttonSprite, 40);
    button.addComponent<ui::Button>();
    auto& label = text(uiNode(scene, "Label", button, {0, 4}, {520, 130}), "开始游戏", 60, hex("#FFFFFF"));
    label.setOutlineColour(hex("#5A2D00"));
    label.setOutlineWidth(4);
}

}  // namespace

// Adds to whatever the scene already holds, so a second call would make a second set of nodes,
// with another main camera.
void buildTestScene(Scene& scene) {
    buildWorld(scene);
    buildPanel(scene);
}

}  // namespace engine
