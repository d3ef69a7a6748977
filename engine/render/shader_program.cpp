/*
 * Turns shader sources into linked GL programs and owns the result. Program::build puts the
 * dialect's header and the feature defines before each stage, compiles both and links them; a
 * failure is logged and gives an empty optional, with the GL objects made so far released. A built
 * Program is move-only and deletes its GL object when destroyed, so the context must still be
 * current then.
 */
#include "engine/render/shader_program.h"

#include <algorithm>
#include <utility>

#include "engine/base/log.h"

namespace engine::gl {

GlslDialect currentDialect() {
    return epoxy_is_desktop_gl() ? GlslDialect::Desktop330 : GlslDialect::Es300;
}

// GLSL requires the version line to come before everything else, so shader bodies must not carry
// their own. ES has no default precision for floats in fragment shaders or for shadow samplers,
// hence the extra lines there.
std::string withVersionLine(GlslDialect dialect, const std::vector<std::string>& defines,
                            const std::string& body) {
    std::string text = dialect == GlslDialect::Desktop330 ? "#version 330 core\n"
                                                          : "#version 300 es\n"
                                                            "precision highp float;\n"
                                                            "precision highp int;\n"
                                                            "precision mediump sampler2D;\n"
                                                            "precision mediump samplerCube;\n"
                                                            "precision highp sampler2DShadow;\n";
    // Placed ahead of the body so that its #ifdef tests see them.
    for (const std::string& define : defines) text += "#define " + define + " 1\n";
    return text + body;
}

namespace {

std::string infoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    isProgram ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
              : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL's length includes the terminating zero, and is 0 when there is no log; one byte is kept
    // so that the string is still terminated.
    std::string text(static_cast<std::size_t>(std::max(length, 1)), '\0');
    isProgram ? glGetProgramInfoLog(object, length, nullptr, text.data())
              : glGetShaderInfoLog(object, length, nullptr, text.data());
    // Going through c_str() drops the terminator and whatever follows it.
    return text.c_str();
}

// Returns 0 on failure, which GL never uses as a shader name; otherwise the caller must delete the
// shader.
GLuint compile(GLenum stage, const std::string& text, const std::string& name) {
    const GLuint shader = glCreateShader(stage);
    const char* data = text.c_str();
    glShaderSource(shader, 1, &data, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        log::error("shader " + name + (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                   " does not compile: " + infoLog(shader, false));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

std::optional<Program> Program::build(const ShaderSource& source, GlslDialect dialect) {
    const GLuint vertex =
        compile(GL_VERTEX_SHADER, withVersionLine(dialect, source.defines, source.vertex), source.name);
    const GLuint fragment =
        compile(GL_FRAGMENT_SHADER, withVersionLine(dialect, source.defines, source.fragment), source.name);
    // Checked only after both stages are compiled, so one run logs the errors of both.
    if (!vertex || !fragment) {
        if (vertex) glDeleteShader(vertex);
        if (fragment) glDeleteShader(fragment);
        return std::nullopt;
    }
    const GLuint id = glCreateProgram();
    glAttachShader(id, vertex);
    glAttachShader(id, fragment);
    glLinkProgram(id);
    // Attached shaders are only marked here; GL frees them when the program is deleted, so no
    // later path has to.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
        log::error("shader " + source.name + " does not link: " + infoLog(id, true));
        glDeleteProgram(id);
        return std::nullopt;
    }
    return Program(id);
}

// Leaves 0 in the source, so its destructor does not delete the program that moved.
Program::Program(Program&& other) noexcept : id_(std::exchange(other.id_, 0)) {}

Program& Program::operator=(Program&& other) noexcept {
    // Without this test, a self-move would delete the program it is meant to keep.
    if (this != &other) {
        if (id_) glDeleteProgram(id_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

Program::~Program() {
    if (id_) glDeleteProgram(id_);
}

}  // namespace engine::gl
