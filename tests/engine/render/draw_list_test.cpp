/*
 * Exercises DrawList without a graphics device. Tests add items made of a mesh, a material, a
 * transform and a bounding sphere, then call build with the eye position, the view frustum, an
 * optional shadow frustum and, in one case, a shadow distance. The build sorts and culls the items
 * into one shared instance array; the opaque, transparent and shadow caster batches are ranges of
 * it, given by firstInstance and instanceCount. The tests follow these ranges back to the
 * instances and recognise an item by its position.
 */
#include "engine/render/draw_list.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {

// The translation ends up in the matrix's fourth column, which is why the tests read model[3] to
// tell where an instance came from.
Mat4 at(Vec3 position) {
    return glm::translate(Mat4(1.0f), position);
}
Sphere unitAt(Vec3 position) {
    return {position, 1.0f};
}

// A wide view that holds everything the cases place.
Frustum everything() {
    // A left-handed box reaching 100 units from the origin along each axis, behind the eye as
    // well. The farthest item tested with it lies at depth 90, so nothing is culled by accident.
    return Frustum::fromMatrix(glm::orthoLH_NO(-100.0f, 100.0f, -100.0f, 100.0f, -100.0f, 100.0f));
}

class DrawListTest : public testing::Test {
protected:
    // Handles made up for the tests; they only have to differ from each other within their type.
    const MeshHandle cube{1, 1};
    const MeshHandle sphere{2, 1};
    const TextureHandle tiles{1, 1};
    DrawList list;
};

TEST_F(DrawListTest, OpaqueItemsBatchByTextureAndMeshWhateverTheirColours) {
    // Texture changes with i % 3 and mesh with i % 2, so all four pairs occur: 100 untextured
    // items and 50 tiled ones for each mesh. The 300 colours all differ, so splitting by colour
    // would give far more than four batches.
    for (int i = 0; i < 300; ++i) {
        const Material material{.colour = {static_cast<float>(i) / 300.0f, 0, 0, 1},
                                .texture = i % 3 == 0 ? tiles : TextureHandle{}};
        // Multiplying by 7 modulo 50 scatters the items over x = 0 to 49 (0, 7, 14, ... 49, 6,
        // ...), so the order of adding is not already the sorted one.
        const Vec3 position{static_cast<float>((i * 7) % 50), 0, 0};
        list.add(i % 2 ? cube : sphere, material, at(position), unitAt(position));
    }
    list.build({0, 0, 0}, everything(), nullptr);
    // {untextured, tiles} x {cube, sphere}; the 100 untextured spheres fit one draw.
    ASSERT_EQ(list.opaque().size(), 4u);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> ranges;
    float lastNearest = 0;
    for (const DrawBatch& batch : list.opaque()) {
        ranges.emplace_back(batch.firstInstance, batch.instanceCount);
        // Batches front to back by their nearest instance, near to far within each.
        const float nearest = list.instances()[batch.firstInstance].model[3].x;
        // Instances run near to far within a batch, so its first one stands for the whole batch
        // when batches are compared.
        EXPECT_LE(lastNearest, nearest);
        lastNearest = nearest;
        for (std::uint32_t k = batch.firstInstance + 1; k < batch.firstInstance + batch.instanceCount; ++k)
            EXPECT_LE(list.instances()[k - 1].model[3].x, list.instances()[k].model[3].x);
    }
    // Together the batches hold every instance once.
    std::sort(ranges.begin(), ranges.end());
    // With the ranges sorted by start, each must begin exactly where the one before it ended. A
    // gap or an overlap shows up as a mismatch, and the last range must end at 300.
    std::uint32_t next = 0;
    for (const auto& [first, count] : ranges) {
        EXPECT_EQ(first, next);
        next += count;
    }
    EXPECT_EQ(next, 300u);
    EXPECT_TRUE(list.shadowCasters().empty()) << "no shadow volume, no casters";
}

TEST_F(DrawListTest, BatchesStopAtTheMaterialBlockSize) {
    // Mesh, material and position are the same for all, so only the size limit can split them: two
    // full draws and one item left over.
    for (std::uint32_t i = 0; i < 2 * kMaxInstancesPerDraw + 1; ++i)
        list.add(cube, {}, at({0, 0, 0}), unitAt({0, 0, 0}));
    list.build({0, 0, 0}, everything(), nullptr);
    ASSERT_EQ(list.opaque().size(), 3u);
    EXPECT_EQ(list.opaque()[0].instanceCount, kMaxInstancesPerDraw);
    EXPECT_EQ(list.opaque()[1].instanceCount, kMaxInstancesPerDraw);
    EXPECT_EQ(list.opaque()[2].instanceCount, 1u);
}

TEST_F(DrawListTest, InstanceDataCarriesEachItemsMaterial) {
    const Material striped{.colour = {1, 0, 0, 1},
                           .emission = {0.1f, 0.2f, 0.3f},
                           .pattern = PatternMode::Stripes,
                           .secondColour = {0, 0, 1, 1},
                           .patternScale = 6,
                           .specular = 0.7f};
    list.add(cube, striped, at({1, 2, 3}), unitAt({1, 2, 3}));
    list.build({0, 0, 0}, everything(), nullptr);
    ASSERT_EQ(list.instances().size(), 1u);
    const InstanceData& instance = list.instances()[0];
    EXPECT_EQ(Vec3(instance.model[3]), Vec3(1, 2, 3));
    EXPECT_EQ(instance.material.colour, Vec4(1, 0, 0, 1));
    EXPECT_EQ(instance.material.secondColour, Vec4(0, 0, 1, 1));
    // The emission colour fills the first three components and specular travels in the fourth.
    EXPECT_EQ(instance.material.emission, Vec4(0.1f, 0.2f, 0.3f, 0.7f));
    // The first component is the pattern mode as a number, 2 for Stripes, and the second is the
    // pattern scale.
    EXPECT_EQ(instance.material.pattern, Vec4(2, 6, 0, 0));
}

TEST_F(DrawListTest, TransparentItemsGoFarToNearAndMergeOnlyNeighbours) {
    const Material glass{.colour = {1, 1, 1, 0.5f}, .transparent = true};
    const float depths[] = {5, 20, 10, 15};
    const MeshHandle meshes[] = {cube, cube, sphere, cube};
    // The items are added in mixed depth order. With the eye at the origin, an item's distance is
    // its z.
    for (int i = 0; i < 4; ++i) list.add(meshes[i], glass, at({0, 0, depths[i]}), unitAt({0, 0, depths[i]}));
    list.build({0, 0, 0}, everything(), nullptr);
    // Far to near: 20 (cube), 15 (cube), 10 (sphere), 5 (cube): the two far cubes share a batch.
    ASSERT_EQ(list.transparent().size(), 3u);
    EXPECT_EQ(list.transparent()[0].mesh, cube);
    EXPECT_EQ(list.transparent()[0].instanceCount, 2u);
    // The sphere at 10 lies between the cubes at 15 and 5. Merging the near cube with the far ones
    // would draw it before the sphere and break the far to near order that blending needs.
    EXPECT_EQ(list.transparent()[1].mesh, sphere);
    EXPECT_EQ(list.transparent()[2].mesh, cube);
    // Depth of the k-th instance of a transparent batch, looked up through the batch's start in
    // the shared array.
    const auto z = [&](std::size_t batch, std::uint32_t k) {
        return list.instances()[list.transparent()[batch].firstInstance + k].model[3].z;
    };
    EXPECT_EQ(z(0, 0), 20);
    EXPECT_EQ(z(0, 1), 15);
    EXPECT_EQ(z(2, 0), 5);
    EXPECT_TRUE(list.opaque().empty());
}

TEST_F(DrawListTest, CullingKeepsWhatTheViewAndTheShadowVolumeHold) {
    // Camera at the origin looking +Z; a shadow volume round the first 20 metres.
    const Frustum view = Frustum::fromMatrix(glm::perspectiveLH_NO(glm::radians(60.0f), 1.0f, 0.3f, 100.0f));
    // The box also reaches 20 units behind the camera, so an item out of view can still throw its
    // shadow into it.
    const Frustum shadow = Frustum::fromMatrix(glm::orthoLH_NO(-20.0f, 20.0f, -20.0f, 20.0f, -20.0f, 20.0f));
    const Material solid{};
    const Material ghost{.castsShadow = false};
    list.add(cube, solid, at({0, 0, 10}), unitAt({0, 0, 10}));          // seen, casts
    list.add(cube, solid, at({0, 0, -10}), unitAt({0, 0, -10}));        // behind: unseen, still casts
    list.add(cube, solid, at({0, 0, 60}), unitAt({0, 0, 60}));          // seen, beyond the shadow volume
    list.add(cube, ghost, at({0, 0, 5}), unitAt({0, 0, 5}));            // seen, casts nothing
    // The centre is half a unit past the far plane at 100, but with radius 1 the sphere begins at
    // 99.5.
    list.add(cube, solid, at({0, 0, 100.5f}), unitAt({0, 0, 100.5f}));  // straddles the far plane: kept
    list.build({0, 0, 0}, view, &shadow);
    // Only the item at -10 is outside the view. It counts as culled although it still goes into
    // the shadow casters.
    EXPECT_EQ(list.culledCount(), 1u);
    ASSERT_EQ(list.opaque().size(), 1u);
    EXPECT_EQ(list.opaque()[0].instanceCount, 4u);
    ASSERT_EQ(list.shadowCasters().size(), 1u);
    // The items at 10 and -10. The one at 5 is inside the volume but its material casts no shadow;
    // those at 60 and 100.5 lie outside it.
    EXPECT_EQ(list.shadowCasters()[0].instanceCount, 2u);
}

// Beyond the shadow distance the shadows have faded out: such parts are batched apart and drawn
// without the shadow lookups; a part that reaches into the distance still receives them.
TEST_F(DrawListTest, OnlyPartsWithinTheShadowDistanceReceiveShadows) {
    struct Case {
        float depth;
        float radius;
        bool shadowed;
    };
    // What counts is the nearest point, depth minus radius, against the distance of 30. The part
    // at 41 with radius 15 begins at 26 and receives shadows; the one at 40 with radius 1 begins
    // at 39 and does not, though its centre is nearer.
    const Case cases[] = {{5, 1, true}, {29, 1, true}, {41, 15, true}, {40, 1, false}, {90, 1, false}};
    for (const Case& c : cases) list.add(cube, {}, at({0, 0, c.depth}), {{0, 0, c.depth}, c.radius});
    list.build({0, 0, 0}, everything(), nullptr, 30.0f);
    ASSERT_EQ(list.opaque().size(), 2u);
    for (const DrawBatch& batch : list.opaque()) {
        for (std::uint32_t k = batch.firstInstance; k < batch.firstInstance + batch.instanceCount; ++k) {
            const float depth = list.instances()[k].model[3].z;
            // The depths are all different, so depth alone identifies the case; the search fails
            // if that part sits in a batch with the wrong flag.
            const auto c = std::find_if(std::begin(cases), std::end(cases), [&](const Case& x) {
                return x.depth == depth && x.shadowed == batch.shadowed;
            });
            EXPECT_NE(c, std::end(cases)) << "part at " << depth << " in a batch shadowed " << batch.shadowed;
        }
    }

    // Builds again from the items already added. The single batch shows that build replaces the
    // earlier batches instead of appending to them.
    list.build({0, 0, 0}, everything(), nullptr);
    ASSERT_EQ(list.opaque().size(), 1u) << "without shadows nothing is set apart";
    EXPECT_FALSE(list.opaque()[0].shadowed);
}

}  // namespace
}  // namespace engine
