#pragma once
// GPU copies of what scene components refer to: meshes per primitive shape or mesh file, meshes
// handed over as data, textures of images (keyed by the image's id and uploaded again when its
// version changes, as glyph atlases grow; images read from files give up their decoded pixels
// once uploaded), and sky-box cube maps. Everything is freed with the
// cache, before the renderer goes; what is gone on the CPU side is freed at each sweep.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/base/bitmap.h"
#include "engine/render/handles.h"
#include "engine/render/mesh_data.h"
#include "engine/render/renderer.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/render/scene/sky_box.h"

namespace engine {
class Resources;
}

namespace engine::render {

class GpuCache {
public:
    explicit GpuCache(Renderer& renderer) : renderer_(renderer) {}
    ~GpuCache();
    GpuCache(const GpuCache&) = delete;
    GpuCache& operator=(const GpuCache&) = delete;

    // Empty for a shape that cannot be built or a mesh file that cannot be read (logged once).
    MeshHandle mesh(const MeshShape& shape, Resources& resources);
    MeshHandle mesh(const std::shared_ptr<const MeshData>& data);
    // `reduction` (1, 2, 4) divides the size the image is uploaded at, for a draw that shows it at
    // that fraction of its size or less and so never samples the larger mipmap levels. The image
    // is uploaded again, larger, when a draw asks for less reduction; never smaller again.
    TextureHandle texture(const std::shared_ptr<const Bitmap>& image, const TextureOptions& options,
                          int reduction = 1);
    // An image by asset path; empty (logged once) when it cannot be loaded.
    TextureHandle texture(const std::string& path, Resources& resources);
    TextureHandle cubeMap(const std::shared_ptr<const SkyBox>& sky);

    // Frees the GPU copies of images, mesh data and sky boxes nothing else holds any more.
    void sweep();
    std::size_t textureCount() const { return images_.size(); }

private:
    struct ImageEntry {
        std::weak_ptr<const Bitmap> image;
        std::uint64_t version = 0;
        int reduction = 1;
        TextureHandle texture;
    };
    struct DataEntry {
        std::weak_ptr<const MeshData> data;
        MeshHandle mesh;
    };
    struct SkyEntry {
        std::weak_ptr<const SkyBox> sky;
        TextureHandle texture;
    };

    struct ShapeHash {
        std::size_t operator()(const MeshShape& shape) const { return shape.hash(); }
    };

    Renderer& renderer_;
    std::unordered_map<MeshShape, MeshHandle, ShapeHash> shapes_;
    std::unordered_map<const MeshData*, DataEntry> data_;
    std::unordered_map<std::uint64_t, ImageEntry> images_;
    std::unordered_map<std::string, std::shared_ptr<const Bitmap>> imagePaths_;
    std::unordered_map<const SkyBox*, SkyEntry> skies_;
};

}  // namespace engine::render
