#pragma once
// A hidden window with a real OpenGL context on SDL's offscreen driver (Mesa's software
// rasteriser, no X server) and a renderer in it. Tests skip when no context can be had at all.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/render/gl_context.h"
#include "engine/render/renderer.h"

namespace engine {

class RenderFixture : public testing::Test {
protected:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 240;

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        context_ =
            GlContext::create({.title = "render test", .width = kWidth, .height = kHeight, .hidden = true});
        if (!context_) GTEST_SKIP() << "no OpenGL context could be created with SDL's offscreen driver";
        renderer_ = Renderer::create({.shadowMapSize = 1024});
        ASSERT_TRUE(renderer_) << "the renderer's shaders do not build in " << context_->description();
        renderer_->setUiCanvas({0, kWidth, 0, kHeight});
    }

    // Where a world point lands in readPixels' image (top row first).
    static glm::ivec2 pixelOf(const CameraView& camera, Vec3 world) {
        const float aspect = static_cast<float>(kWidth) / static_cast<float>(kHeight);
        const Vec4 clip = projectionMatrix(camera, aspect) * viewMatrix(camera) * Vec4(world, 1.0f);
        const Vec2 ndc = Vec2(clip) / clip.w;
        return {static_cast<int>((ndc.x * 0.5f + 0.5f) * kWidth),
                static_cast<int>((0.5f - ndc.y * 0.5f) * kHeight)};
    }

    static glm::ivec3 rgb(glm::u8vec4 pixel) { return {pixel.r, pixel.g, pixel.b}; }
    static glm::ivec3 rgb(Vec3 colour) { return glm::ivec3(glm::round(colour * 255.0f)); }
    static int brightness(glm::u8vec4 p) { return p.r + p.g + p.b; }
    static int distance(glm::ivec3 a, glm::ivec3 b) {
        const glm::ivec3 d = glm::abs(a - b);
        return std::max(d.x, std::max(d.y, d.z));
    }

    std::unique_ptr<GlContext> context_;
    std::unique_ptr<Renderer> renderer_;  // declared after the context: destroyed before it
};

}  // namespace engine
