#pragma once
// The renderer's GLSL programs, written in the subset shared by GLSL 3.30 core and GLSL ES 3.00.
#include <vector>

#include "engine/render/shader_program.h"

namespace engine::gl {

ShaderSource litShader();
ShaderSource shadowDepthShader();
ShaderSource skyShader();
ShaderSource particleShader();
ShaderSource uiShader();

std::vector<ShaderSource> allShaders();

}  // namespace engine::gl
