/*
 * Copies meshes, pictures and cube maps from memory into OpenGL objects and sets the vertex layout
 * and sampling state that drawing relies on. A mesh's vertex array records its own vertex and
 * index buffers, but its instance matrix attributes are only enabled; pointInstances must aim them
 * at a buffer, with that vertex array bound, before a draw. Plain textures are turned bottom row
 * first on the way, cube map faces are not. The uploads need a current context, and the texture
 * ones leave their texture bound.
 */
#include "engine/render/gpu_resources.h"

#include <cstring>
#include <vector>

#include "engine/base/log.h"

namespace engine::gl {

namespace {

struct Vertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};
// Vertices are uploaded as raw bytes, so padding or a new field would break the agreed stride: 12
// + 12 + 8 bytes make 32.
static_assert(sizeof(Vertex) == kMeshVertexBytes);

// While a buffer is bound to GL_ARRAY_BUFFER, glVertexAttribPointer reads its pointer argument as
// a byte offset into that buffer.
const void* byteOffset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

}  // namespace

GpuMesh uploadMesh(const MeshData& mesh) {
    GpuMesh gpu;
    // The normals and uvs must have at least vertexCount() entries, since the loop indexes all
    // three arrays with one counter.
    std::vector<Vertex> vertices(mesh.vertexCount());
    for (std::size_t i = 0; i < vertices.size(); ++i)
        vertices[i] = {mesh.positions[i], mesh.normals[i], mesh.uvs[i]};
    // Bound before the rest because the vertex array records the element buffer binding and the
    // attribute setup that follow.
    glBindVertexArray(gpu.vertexArray.id());
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices.id());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices.id());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)), mesh.indices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), byteOffset(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), byteOffset(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), byteOffset(offsetof(Vertex, uv)));
    // A 4 × 4 matrix takes four attribute locations, one for each column; divisor 1 advances them
    // once per instance instead of once per vertex.
    for (GLuint location = 3; location <= 6; ++location) {
        glEnableVertexAttribArray(location);
        glVertexAttribDivisor(location, 1);
    }
    // Unbound so that a later element buffer binding cannot replace this mesh's indices.
    glBindVertexArray(0);
    gpu.indexCount = static_cast<GLsizei>(mesh.indices.size());
    const Bounds box = computeBounds(mesh);
    // Half the diagonal reaches from the centre to the corners: a 2 × 2 × 1 box has a diagonal of
    // 3, so a radius of 1.5.
    gpu.bounds = {box.centre(), glm::length(box.size()) * 0.5f};
    return gpu;
}

void pointInstances(GLuint buffer, std::size_t firstInstance) {
    // The attribute pointers capture whichever buffer is bound when they are set, so the bind
    // comes first.
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // For firstInstance = 2 the base is byte 128, and the last column of that matrix starts at 128
    // + 48 = 176.
    const std::size_t base = firstInstance * sizeof(Mat4);
    for (GLuint column = 0; column < 4; ++column)
        glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4),
                              byteOffset(base + column * sizeof(Vec4)));
}

GpuTexture uploadTexture(const Bitmap& image, TextureOptions options) {
    GpuTexture gpu{{}, GL_TEXTURE_2D, image.width(), image.height()};
    const std::size_t row =
        static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(image.bytesPerPixel());
    const std::vector<std::uint8_t>& pixels = image.pixels();
    // glTexImage2D puts the first row it is given at v = 0, so the rows are reversed: in a picture
    // of 3 rows, row 0 receives source row 2.
    std::vector<std::uint8_t> flipped(pixels.size());
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(&flipped[static_cast<std::size_t>(y) * row],
                    &pixels[static_cast<std::size_t>(image.height() - 1 - y) * row], row);
    Bitmap level(image.width(), image.height(), std::move(flipped), image.format());
    glBindTexture(GL_TEXTURE_2D, gpu.texture.id());
    // The rows are packed tight. With OpenGL's default alignment of 4, a coverage image 5 pixels
    // wide would be read as 8 bytes a row.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const bool coverage = image.format() == PixelFormat::Coverage;
    const GLint internalFormat = coverage ? GL_R8 : GL_RGBA8;
    const GLenum format = coverage ? GL_RED : GL_RGBA;
    if (coverage) {
        // Sampled as white with the coverage as alpha, as the shaders expect of any texture.
        const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        for (GLenum i = 0; i < 4; ++i) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R + i, swizzle[i]);
    }
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, level.width(), level.height(), 0, format, GL_UNSIGNED_BYTE,
                 level.pixels().data());
    const GLint wrap = options.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // Mipmaps take effect only together with smooth; without it the option is ignored and sampling
    // is nearest.
    if (options.smooth && options.mipmaps) {
        // The mipmaps are box-filtered here rather than by glGenerateMipmap: software GL draws
        // each level through a blit shader it compiles on first use (a third of a second at start)
        // and waits for its raster threads on every texture.
        for (GLint mip = 1; level.width() > 1 || level.height() > 1; ++mip) {
            // Levels continue until both sides are 1, because a mipmapped filter needs the whole
            // chain: an 8 × 2 picture gets 4 × 1, 2 × 1 and 1 × 1.
            level = halved(level);
            glTexImage2D(GL_TEXTURE_2D, mip, internalFormat, level.width(), level.height(), 0, format,
                         GL_UNSIGNED_BYTE, level.pixels().data());
        }
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    } else if (options.smooth) {
        // The default minifying filter samples mipmaps, and a texture with level 0 alone would be
        // incomplete under it, so both branches without mipmaps set their own.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return gpu;
}

std::optional<GpuTexture> uploadCubeMap(const std::array<Bitmap, 6>& faces) {
    const int size = faces[0].width();
    for (const Bitmap& face : faces) {
        // Emptiness is tested apart from size, since six faces of 0 × 0 would agree with one
        // another.
        if (face.empty() || face.width() != size || face.height() != size) {
            log::error("cube map rejected: its six faces must be square images of one size");
            return std::nullopt;
        }
    }
    GpuTexture gpu{{}, GL_TEXTURE_CUBE_MAP, size, size};
    glBindTexture(GL_TEXTURE_CUBE_MAP, gpu.texture.id());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The six face targets have consecutive values, so adding i to +X walks them in the order of
    // the array.
    for (GLenum i = 0; i < 6; ++i)
        glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + i, 0, GL_RGBA8, size, size, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, faces[i].pixels().data());
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    for (GLenum wrap : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_WRAP_R})
        glTexParameteri(GL_TEXTURE_CUBE_MAP, wrap, GL_CLAMP_TO_EDGE);
    return gpu;
}

}  // namespace engine::gl
