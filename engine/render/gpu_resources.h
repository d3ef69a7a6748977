#pragma once
// Meshes and textures in GPU memory.
#include <array>
#include <optional>

#include "engine/base/bitmap.h"
#include "engine/render/frustum.h"
#include "engine/render/gl_objects.h"
#include "engine/render/mesh_data.h"
#include "engine/render/texture_options.h"

namespace engine::gl {

struct GpuMesh {
    VertexArray vertexArray;
    Buffer vertices;
    Buffer indices;
    GLsizei indexCount = 0;
    Sphere bounds;  // in the mesh's own space
};

inline constexpr std::size_t kMeshVertexBytes = 32;  // position, normal, uv as floats

// Uploads interleaved position, normal, uv (locations 0, 1, 2); the model matrix of each
// instance (locations 3 to 6) is enabled with divisor 1 and pointed at a buffer batch by batch.
GpuMesh uploadMesh(const MeshData& mesh);
// Points the model-matrix attributes of the bound vertex array at `buffer`, a tight array of
// matrices, starting at `firstInstance`.
void pointInstances(GLuint buffer, std::size_t firstInstance);

struct GpuTexture {
    Texture texture;
    GLenum target = GL_TEXTURE_2D;
    int width = 0;
    int height = 0;
};

// Uploads with the image's bottom row at v = 0, so uv (0, 0) is the picture's bottom left.
GpuTexture uploadTexture(const Bitmap& image, TextureOptions options);
// Faces in the order +X, -X, +Y, -Y, +Z, -Z, all square and of one size; each face as seen from
// inside the cube, top row first.
std::optional<GpuTexture> uploadCubeMap(const std::array<Bitmap, 6>& faces);

}  // namespace engine::gl
