/*
 * Maps scene-side shapes, mesh data, images and sky boxes to renderer handles, uploading each on
 * first use and returning the stored handle afterwards. Shapes are keyed by value; the others are
 * tracked through weak references, so the cache does not keep them alive. sweep frees what
 * belonged to expired ones, and the destructor frees the rest.
 */
#include "engine/render/scene/gpu_cache.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/render/mesh_file.h"
#include "engine/scene/resources.h"

namespace engine::render {

// Calls into the renderer, which must therefore outlive the cache.
GpuCache::~GpuCache() {
    for (const auto& [key, mesh] : shapes_) renderer_.destroyMesh(mesh);
    for (const auto& [key, entry] : data_) renderer_.destroyMesh(entry.mesh);
    for (const auto& [key, entry] : images_) renderer_.destroyTexture(entry.texture);
    for (const auto& [key, entry] : skies_) renderer_.destroyTexture(entry.texture);
}

MeshHandle GpuCache::mesh(const MeshShape& shape, Resources& resources) {
    if (auto it = shapes_.find(shape); it != shapes_.end()) return it->second;
    std::optional<MeshData> data = shape.buildPrimitive();
    if (!data) {
        if (auto file = resources.locate(shape.mesh, {".amesh"}))
            data = loadMesh(file->string());
        else
            log::error("MeshRenderer: " + shape.mesh + " is neither a primitive nor a mesh file");
    }
    // A failure is kept too (as an empty handle), so it is reported once, not every frame.
    MeshHandle handle = data ? renderer_.createMesh(*data) : MeshHandle{};
    shapes_.emplace(shape, handle);
    return handle;
}

// The key is a bare address, which a new mesh can reuse once the old one is freed. Locking the
// weak reference and comparing it tells the two apart.
MeshHandle GpuCache::mesh(const std::shared_ptr<const MeshData>& data) {
    if (!data) return {};
    auto it = data_.find(data.get());
    if (it != data_.end() && it->second.data.lock() == data) return it->second.mesh;
    if (it != data_.end()) renderer_.destroyMesh(it->second.mesh);  // an old mesh at a reused address
    const MeshHandle handle = renderer_.createMesh(*data);
    data_[data.get()] = {data, handle};
    return handle;
}

TextureHandle GpuCache::texture(const std::shared_ptr<const Bitmap>& image, const TextureOptions& options,
                                int reduction) {
    if (!image || image->width() <= 0 || image->height() <= 0) return {};
    ImageEntry& entry = images_[image->id()];
    if (!entry.texture.empty()) {
        // A stored copy serves if it is at least as sharp as asked: one at reduction 2 answers a
        // request for 4, but one at 4 is replaced for a request of 2.
        if (entry.version == image->version() && entry.reduction <= reduction) return entry.texture;
        // Keeps the sharper level when only the version changed, so users wanting different
        // reductions do not force uploads in turn.
        reduction = std::min(reduction, entry.reduction);
        renderer_.destroyTexture(entry.texture);
    }
    entry.image = image;
    entry.version = image->version();
    entry.reduction = reduction;
    const Bitmap* upload = image.get();
    Bitmap smaller;
    // Reduction 4 halves twice and 1 not at all; halving stops early once a side is down to one
    // pixel.
    for (int k = reduction; k > 1 && upload->width() > 1 && upload->height() > 1; k /= 2) {
        smaller = halved(*upload);
        upload = &smaller;
    }
    entry.texture = renderer_.createTexture(*upload, options);
    // Must follow the upload, which may read straight from this image.
    image->releasePixels();
    return entry.texture;
}

TextureHandle GpuCache::texture(const std::string& path, Resources& resources) {
    auto it = imagePaths_.find(path);
    // The result is stored even when the load fails, so a missing file is looked for once; the
    // null image then gives an empty handle.
    if (it == imagePaths_.end()) it = imagePaths_.emplace(path, resources.load<Bitmap>(path)).first;
    return texture(it->second, {.smooth = true, .repeat = true});
}

TextureHandle GpuCache::cubeMap(const std::shared_ptr<const SkyBox>& sky) {
    if (!sky || sky->mode() != SkyMode::CubeMap) return {};
    auto it = skies_.find(sky.get());
    if (it != skies_.end() && it->second.sky.lock() == sky) return it->second.texture;
    if (it != skies_.end()) renderer_.destroyTexture(it->second.texture);
    std::array<Bitmap, 6> faces;
    // A missing face stays an empty bitmap, leaving createCubeMap to judge the set.
    for (size_t i = 0; i < 6; ++i)
        if (sky->faces()[i]) faces[i] = *sky->faces()[i];
    const TextureHandle handle = renderer_.createCubeMap(faces);
    for (const auto& face : sky->faces())
        if (face) face->releasePixels();
    skies_[sky.get()] = {sky, handle};
    return handle;
}

// Each handle is destroyed before its entry goes, as the entry holds the only record of it here.
// Meshes made from shapes have no owner to expire and stay until the cache is destroyed.
void GpuCache::sweep() {
    std::erase_if(images_, [this](const auto& item) {
        if (!item.second.image.expired()) return false;
        renderer_.destroyTexture(item.second.texture);
        return true;
    });
    std::erase_if(data_, [this](const auto& item) {
        if (!item.second.data.expired()) return false;
        renderer_.destroyMesh(item.second.mesh);
        return true;
    });
    std::erase_if(skies_, [this](const auto& item) {
        if (!item.second.sky.expired()) return false;
        renderer_.destroyTexture(item.second.texture);
        return true;
    });
}

}  // namespace engine::render
