#pragma once
// GLSL programs. Sources are written without a version line in the common subset of GLSL 3.30
// core and GLSL ES 3.00; the dialect's version line (and, for ES, default precisions) is put in
// front when a program is built, so the same shaders serve desktop GL and phones.
// Optional features are compile-time variants (#define lines), not branches on uniforms: a
// software rasteriser runs both sides of every branch, so a feature a frame does not use must
// not be in the program at all.
#include <epoxy/gl.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/render/gl_objects.h"

namespace engine::gl {

enum class GlslDialect { Desktop330, Es300 };

struct ShaderSource {
    std::string name;
    std::string vertex;
    std::string fragment;
    std::vector<std::string> defines;  // each becomes "#define NAME 1" in both stages
};

// The dialect of the current context.
GlslDialect currentDialect();
std::string withVersionLine(GlslDialect dialect, const std::vector<std::string>& defines,
                            const std::string& body);

class Program {
public:
    // Compiles and links; logs the compiler's messages and returns nothing on failure.
    static std::optional<Program> build(const ShaderSource& source, GlslDialect dialect);

    Program(Program&& other) noexcept;
    Program& operator=(Program&& other) noexcept;
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    ~Program();

    GLuint id() const { return id_; }
    GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }

private:
    explicit Program(GLuint id) : id_(id) {}
    GLuint id_ = 0;
};

}  // namespace engine::gl
