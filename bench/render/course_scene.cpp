/*
 * Builds a repeatable stretch of course as plain lists of parts, HUD quads and particles, then
 * hands those lists to a renderer for a chosen moment. Tiles, props, sparkles and camera are all
 * placed from the same centre line, which is why the camera stays over the course. Building
 * creates the meshes and the sprite once and stores their handles, so a scene must be submitted to
 * the renderer it was built with. Submitting leaves the scene unchanged; only the camera depends
 * on time.
 */
#include "course_scene.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/base/random.h"
#include "engine/render/primitives.h"

namespace bench {

using namespace engine;

namespace {

Vec3 hex(unsigned rgb) {
    return Vec3{static_cast<float>((rgb >> 16) & 0xFF), static_cast<float>((rgb >> 8) & 0xFF),
                static_cast<float>(rgb & 0xFF)} /
           255.0f;
}

// Applied right to left: scale along the mesh's own axes, then rotate, then move. A rail is
// therefore stretched before it is turned.
Mat4 place(Vec3 position, Vec3 scale, Quat rotation = kIdentity) {
    return glm::translate(Mat4(1.0f), position) * glm::mat4_cast(rotation) * glm::scale(Mat4(1.0f), scale);
}

// Rounded white square with a soft edge: the HUD's panel and button sprite.
Bitmap roundedSprite(int size, float radius) {
    Bitmap image = Bitmap::filled(size, size, {255, 255, 255, 0});
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const Vec2 p = Vec2{static_cast<float>(x), static_cast<float>(y)} + 0.5f;
            // Distance past an inner square that is smaller by the radius; zero inside it. For
            // size 64 and radius 20 that square reaches 12 from the centre. The middle of a side
            // gives 19.5 and alpha 1, the corner pixel about 27.6 and alpha 0, so only the corners
            // are cut away.
            const Vec2 q = glm::max(glm::abs(p - size * 0.5f) - (size * 0.5f - radius), 0.0f);
            const float alpha = clamp01(radius - glm::length(q) + 0.5f);
            image.set(x, y, {255, 255, 255, static_cast<std::uint8_t>(alpha * 255)});
        }
    }
    return image;
}

// The course's centre line: a gentle S-curve forward along +Z.
Vec3 pathAt(float z) {
    return {std::sin(z * 0.06f) * 6.0f, std::sin(z * 0.03f) * 2.0f, z};
}

}  // namespace

CourseScene buildCourse(Renderer& renderer, int partCount, int quadCount) {
    CourseScene scene;
    const MeshHandle cube = renderer.createMesh(makeCube());
    const MeshHandle cylinder = renderer.createMesh(makeCylinder(0.5f, 2.0f, 16));
    const MeshHandle sphere = renderer.createMesh(makeSphere(0.5f, 20, 12));
    const MeshHandle torus = renderer.createMesh(makeTorus(1.0f, 0.12f, 32, 8));
    const Vec3 candy[4] = {hex(0xFF6B8B), hex(0xFFC145), hex(0x3DD6A3), hex(0x4FA3FF)};
    Random random(7);

    int tile = 0;
    float z = 0;
    // A tile adds three parts, two more on every third tile and one more on every twelfth, so the
    // last tile can overshoot. For 10 parts the tiles add 5, 3 and 3, and the resize below drops
    // the eleventh. partCount must not be negative.
    while (static_cast<int>(scene.parts.size()) < partCount) {
        const Vec3 at = pathAt(z);
        // The direction to the path one unit further on stands in for the tangent, so tiles turn
        // and tilt with the curve.
        const Quat heading = lookRotation(pathAt(z + 1) - at);
        // A candy tile on white, checkered every other tile.
        Material floor{.colour = Vec4(candy[tile % 4], 1)};
        // Four colours against every other tile means the first and third colours are always
        // checkered and the other two always plain.
        if (tile % 2 == 0) {
            floor.pattern = PatternMode::Checker;
            floor.secondColour = {1, 1, 1, 1};
            floor.patternScale = 4;
        }
        scene.parts.push_back({cube, floor, place(at, {4, 0.4f, 2}, heading)});
        // Rails on both sides, white or cyan.
        for (const float side : {-1.0f, 1.0f}) {
            const Material rail{.colour = side < 0 ? Vec4(1, 1, 1, 1) : Vec4(hex(0x7CF5FF), 1),
                                .specular = 0.5f};
            // The extra quarter turn about the right axis lays the upright cylinder along the
            // heading.
            scene.parts.push_back({cylinder, rail,
                                   place(at + heading * Vec3{side * 2.1f, 0.45f, 0}, {0.16f, 1.0f, 0.16f},
                                         heading * angleAxis(90, vec3::right))});
        }
        // Posts and balls as props.
        if (tile % 3 == 0) {
            // Tiles 0, 3, 6 and 9 alternate between even and odd, so the post changes side each
            // time and the ball takes the opposite one.
            const float side = tile % 2 == 0 ? -1.0f : 1.0f;
            scene.parts.push_back(
                {cylinder,
                 {.colour = {hex(0x3A3F4B), 1},
                  .pattern = PatternMode::Stripes,
                  .secondColour = {hex(0xFFC400), 1},
                  .patternScale = 6},
                 place(at + heading * Vec3{side * 1.2f, 0.8f, 0}, {0.4f, 0.6f, 0.4f}, heading)});
            scene.parts.push_back(
                {sphere,
                 {.colour = {hex(0xFFC93C), 1}, .emission = hex(0x3A2000), .specular = 0.8f},
                 place(at + heading * Vec3{-side * 0.8f, 0.7f, 0}, Vec3(0.6f))});
        }
        if (tile % 12 == 6)
            scene.parts.push_back(
                {torus,
                 {.colour = {hex(0x7CF5FF), 1}, .emission = hex(0x4AB0C0)},
                 place(at + Vec3{0, 1.8f, 0}, Vec3(1.6f), heading * angleAxis(90, vec3::right))});
        ++tile;
        // Slightly more than the tile depth of 2, which leaves a thin gap between tiles.
        z += 2.05f;
    }
    scene.parts.resize(static_cast<std::size_t>(partCount));

    const TextureHandle sprite =
        renderer.createTexture(roundedSprite(64, 20), {.smooth = true, .repeat = false});
    // HUD on the 1080 x 1920 canvas: a top bar of pills, then glyph-sized quads in lines of text
    // under it and along the bottom, as counters, labels and buttons make them.
    for (int i = 0; i < quadCount; ++i) {
        UiQuad quad;
        if (i < 4) {
            quad = UiQuad::rect({48.0f + static_cast<float>(i) * 260.0f, 1780}, {230, 90}, {1, 1, 1, 0.9f},
                                sprite);
        } else {
            const int k = i - 4;
            const int line = k / 28;
            const float y = line < 2 ? 1700.0f - static_cast<float>(line) * 52.0f
                                     : 60.0f + static_cast<float>(line - 2) * 52.0f;
            quad = UiQuad::rect({84.0f + static_cast<float>(k % 28) * 33.0f, y}, {28, 40},
                                Vec4(candy[k % 4], 0.95f), sprite);
        }
        scene.hud.push_back(quad);
    }
    // The seeded generator is used only here, and braced lists evaluate left to right, so each
    // build gives the same sparkles. They lie between z 20 and 50.
    for (int i = 0; i < 60; ++i) {
        const Vec3 at = pathAt(20.0f + random.range(0.0f, 30.0f));
        scene.sparkles.push_back({at + Vec3{random.range(-2.0f, 2.0f), random.range(0.5f, 3.0f), 0},
                                  random.range(0.1f, 0.35f), Vec4(hex(0xFFE9A0), 0.9f),
                                  random.range(0.0f, 90.0f)});
    }
    scene.sky = {};
    scene.fog = {.enabled = true, .colour = hex(0xDDF3FF), .start = 40, .end = 160};
    scene.sun.direction = glm::normalize(Vec3{-0.45f, -1.0f, 0.55f});
    return scene;
}

// Moves 4 units a second along z without looping, looking at the path 10 units ahead of its
// anchor. A course of 450 parts is 120 tiles or 246 units long, so the anchor reaches its end at t
// = 60.
CameraView courseCamera(float t, float farPlane) {
    const float z = 6.0f + t * 4.0f;
    CameraView camera;
    camera.position = pathAt(z) + Vec3{0, 5.5f, -9};
    camera.rotation = lookRotation(pathAt(z + 10) + Vec3{0, 0.5f, 0} - camera.position);
    camera.fieldOfView = 60;
    camera.nearPlane = 0.3f;
    camera.farPlane = farPlane;
    return camera;
}

void submitCourse(Renderer& renderer, const CourseScene& scene, float t, float farPlane) {
    renderer.setCamera(courseCamera(t, farPlane));
    renderer.setLight(scene.sun);
    renderer.setSky(scene.sky);
    renderer.setFog(scene.fog);
    // Left, right, bottom, top: y grows upwards, as the HUD positions in buildCourse() assume.
    renderer.setUiCanvas({0, 1080, 0, 1920});
    for (const CourseScene::Part& part : scene.parts) renderer.submit(part.mesh, part.material, part.model);
    renderer.submitParticles(scene.sparkles, {.additive = true});
    for (const UiQuad& quad : scene.hud) renderer.submitUiQuad(quad);
}

}  // namespace bench
