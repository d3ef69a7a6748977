/*
 * Collects a frame's mesh items and turns them into instanced batches for opaque, transparent and
 * shadow drawing. add stores items; build measures distance, visibility and shadowing, sorts item
 * pointers for each pass, and has appendBatches cut that order into batches. All three batch lists
 * index one shared instance array, so a visible item that also casts a shadow is in it twice.
 */
#include "engine/render/draw_list.h"

#include <algorithm>
#include <tuple>

namespace engine {

void DrawList::clear() {
    items_.clear();
    instances_.clear();
    opaque_.clear();
    transparent_.clear();
    shadowCasters_.clear();
}

void DrawList::add(MeshHandle mesh, const Material& material, const Mat4& model, const Sphere& bounds) {
    // The last three values are placeholders that build overwrites.
    items_.push_back({mesh, material, model, bounds, 0.0f, true, false});
}

namespace {

InstanceData instanceOf(const Material& m, const Mat4& model) {
    return {model,
            {m.colour, m.secondColour, Vec4(m.emission, m.specular),
             Vec4(static_cast<float>(m.pattern), m.patternScale, 0, 0)}};
}

}  // namespace

void DrawList::appendBatches(const std::vector<const Item*>& ordered, bool forLitPass,
                             std::vector<DrawBatch>& batches) {
    for (const Item* item : ordered) {
        // The shadow pass ignores texture, pattern and shadowing, so casters merge by mesh alone.
        const TextureHandle texture = forLitPass ? item->material.texture : TextureHandle{};
        const bool patterned = forLitPass && item->material.pattern != PatternMode::None;
        const bool shadowed = forLitPass && item->shadowed;
        // A batch is one consecutive run of instances_, so it can grow only while it ends at the
        // array's end. 300 equal items become batches of 256 and 44.
        const bool sameAsLast =
            !batches.empty() && batches.back().mesh == item->mesh && batches.back().texture == texture &&
            batches.back().patterned == patterned && batches.back().shadowed == shadowed &&
            batches.back().firstInstance + batches.back().instanceCount == instances_.size() &&
            batches.back().instanceCount < kMaxInstancesPerDraw;
        // The opaque order is near to far within equal state, so there the first item's depth is
        // the batch's nearest.
        if (!sameAsLast)
            batches.push_back({item->mesh, texture, patterned, shadowed,
                               static_cast<std::uint32_t>(instances_.size()), 0, item->sortDepth});
        instances_.push_back(instanceOf(item->material, item->model));
        ++batches.back().instanceCount;
    }
}

void DrawList::build(Vec3 eye, const Frustum& view, const Frustum* shadowVolume, float shadowReach) {
    instances_.clear();
    opaque_.clear();
    transparent_.clear();
    shadowCasters_.clear();
    culled_ = 0;
    for (Item& item : items_) {
        const Vec3 d = item.bounds.centre - eye;
        item.sortDepth = glm::dot(d, d);
        item.visible = view.intersects(item.bounds);
        // Adding the radius tests the whole sphere, not its centre: with a reach of 50 and a
        // radius of 2, centres closer than 52 count, compared as squares (2704). A shadowReach of
        // 0 turns shadows off whatever the radius.
        const float reach = shadowReach + item.bounds.radius;
        item.shadowed = shadowReach > 0.0f && item.sortDepth < reach * reach;
        if (!item.visible) ++culled_;
    }
    // Near to far within a batch, so the depth test spares the shading of hidden pixels.
    const auto key = [](const Item* item) {
        // State comes before depth, so items that can share a batch end up adjacent. The negation
        // puts shadowed items first.
        return std::tuple(item->material.texture.slot, item->material.texture.generation,
                          item->material.pattern != PatternMode::None, !item->shadowed, item->mesh.slot,
                          item->mesh.generation, item->sortDepth);
    };

    // The pointers lead into items_, so no item may be added while they are in use.
    order_.clear();
    for (const Item& item : items_)
        if (item.visible && !item.material.transparent) order_.push_back(&item);
    std::stable_sort(order_.begin(), order_.end(),
                     [&](const Item* a, const Item* b) { return key(a) < key(b); });
    appendBatches(order_, true, opaque_);
    // Front to back: the rasteriser's early depth test then skips the shading of what nearer
    // parts already hide, which a software rasteriser pays for per pixel.
    std::stable_sort(opaque_.begin(), opaque_.end(),
                     [](const DrawBatch& a, const DrawBatch& b) { return a.nearestDepth < b.nearestDepth; });

    order_.clear();
    for (const Item& item : items_)
        if (item.visible && item.material.transparent) order_.push_back(&item);
    // Blending needs the far items drawn first, so depth alone decides and only neighbours can
    // merge. Equal depths keep the order of adding.
    std::stable_sort(order_.begin(), order_.end(),
                     [](const Item* a, const Item* b) { return a->sortDepth > b->sortDepth; });
    appendBatches(order_, true, transparent_);

    order_.clear();
    // `visible` is not tested: an item outside the view can still throw a shadow into it.
    for (const Item& item : items_)
        if (shadowVolume && item.material.castsShadow && !item.material.transparent &&
            shadowVolume->intersects(item.bounds))
            order_.push_back(&item);
    std::stable_sort(order_.begin(), order_.end(), [](const Item* a, const Item* b) {
        return std::tuple(a->mesh.slot, a->mesh.generation) < std::tuple(b->mesh.slot, b->mesh.generation);
    });
    appendBatches(order_, false, shadowCasters_);
}

}  // namespace engine
