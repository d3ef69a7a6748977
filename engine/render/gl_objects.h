#pragma once
// Owning wrappers for OpenGL object names: each frees its object when it goes, and moves like a
// unique pointer. They need a current context for their whole life.
#include <epoxy/gl.h>

#include <utility>

namespace engine::gl {

template <void (*Create)(GLuint&), void (*Destroy)(GLuint)>
class Name {
public:
    Name() { Create(id_); }
    ~Name() {
        if (id_) Destroy(id_);
    }
    Name(Name&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
    Name& operator=(Name&& other) noexcept {
        if (this != &other) {
            if (id_) Destroy(id_);
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    Name(const Name&) = delete;
    Name& operator=(const Name&) = delete;

    GLuint id() const { return id_; }

private:
    GLuint id_ = 0;
};

inline void createBuffer(GLuint& id) {
    glGenBuffers(1, &id);
}
inline void destroyBuffer(GLuint id) {
    glDeleteBuffers(1, &id);
}
inline void createVertexArray(GLuint& id) {
    glGenVertexArrays(1, &id);
}
inline void destroyVertexArray(GLuint id) {
    glDeleteVertexArrays(1, &id);
}
inline void createTexture(GLuint& id) {
    glGenTextures(1, &id);
}
inline void destroyTexture(GLuint id) {
    glDeleteTextures(1, &id);
}
inline void createFramebuffer(GLuint& id) {
    glGenFramebuffers(1, &id);
}
inline void destroyFramebuffer(GLuint id) {
    glDeleteFramebuffers(1, &id);
}

using Buffer = Name<createBuffer, destroyBuffer>;
using VertexArray = Name<createVertexArray, destroyVertexArray>;
using Texture = Name<createTexture, destroyTexture>;
using Framebuffer = Name<createFramebuffer, destroyFramebuffer>;

}  // namespace engine::gl
