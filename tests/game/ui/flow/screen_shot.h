#pragma once
// Screen pictures of the UI flows, kept in the build folder for review and read back where the
// scene's nodes are, so that a test checks what the screen shows: a panel's colours, its buttons'
// sprites, its texts in their own colours.
#include <gtest/gtest.h>

#include <glm/vec3.hpp>
#include <string>

#include "engine/base/bitmap.h"
#include "engine/scene/scene.h"

namespace uitest {

// A colour as 0xRRGGBB.
glm::ivec3 rgb(unsigned hex);

class ScreenShot {
public:
    ScreenShot(engine::Scene& scene, engine::Bitmap image) : scene_(scene), image_(std::move(image)) {}

    // The pixel at a point of the canvas (1080 × 1920 units, bottom-left origin); -1s outside.
    glm::ivec3 at(engine::Vec2 canvas) const;
    // The pixel at a node's centre, moved by `offset` canvas units.
    glm::ivec3 at(const std::string& path, engine::Vec2 offset = {}) const;
    // How many pixels of a node's rectangle are within `tolerance` of a colour on every channel.
    int pixelsLike(const std::string& path, glm::ivec3 colour, int tolerance = 48) const;
    // The node's Text is drawn in its colour (and its outline colour, when outlined).
    ::testing::AssertionResult showsText(const std::string& path) const;
    // The node's Image is drawn: most points inside its rectangle show the sprite's pixel there,
    // tinted by the image colour (points its children cover or the sprite leaves clear aside).
    ::testing::AssertionResult showsSprite(const std::string& path) const;

private:
    engine::Node& node(const std::string& path) const;

    engine::Scene& scene_;
    engine::Bitmap image_;
};

// Draws the scene's next frame into <build>/screens/<name>.png and reads it back. The suite runs on
// SDL's offscreen driver, so a picture that cannot be drawn, or shows hardly a colour, fails.
ScreenShot shootScreen(engine::Scene& scene, const std::string& name);

}  // namespace uitest
