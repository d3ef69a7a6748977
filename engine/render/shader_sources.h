#pragma once
// The renderer's GLSL programs, written in the subset shared by GLSL 3.30 core and GLSL ES 3.00.
#include <vector>

#include "engine/render/shader_program.h"

namespace engine::gl {

struct LitVariant {
    bool textured = false;
    bool shadows = false;

    int index() const { return (textured ? 1 : 0) | (shadows ? 2 : 0); }
};
inline constexpr int kLitVariantCount = 4;

enum class SkyVariant { Gradient, StarryGradient, CubeMap };
inline constexpr int kSkyVariantCount = 3;
// The plain gradient's grid over the screen: draw 6 vertices a cell.
inline constexpr int kSkyGridColumns = 8;
inline constexpr int kSkyGridRows = 48;

ShaderSource litShader(LitVariant variant);
ShaderSource shadowDepthShader();
ShaderSource skyShader(SkyVariant variant);
ShaderSource particleShader();
ShaderSource uiShader();

// Every program, and each variant's features at least once, for checking that all build.
std::vector<ShaderSource> allShaders();

}  // namespace engine::gl
