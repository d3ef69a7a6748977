#pragma once
// Small handles to meshes and textures owned by the renderer. A handle carries the generation of
// its slot, so a handle kept past its resource's destruction is detected, not followed.
#include <cstdint>

namespace engine {

template <typename Tag>
struct Handle {
    std::uint32_t slot = 0;  // 0 is the empty handle
    std::uint32_t generation = 0;

    bool empty() const { return slot == 0; }
    friend bool operator==(Handle, Handle) = default;
};

using MeshHandle = Handle<struct MeshTag>;
using TextureHandle = Handle<struct TextureTag>;

}  // namespace engine
