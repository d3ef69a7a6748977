/*
 * Tests the mesh file format at two levels: encodeMesh and decodeMesh work on bytes in memory,
 * saveMesh and loadMesh on files. A saved mesh must load back exactly, and the byte layout is
 * pinned down so that existing files stay readable. Damaged input must be rejected with a logged
 * reason, and a failed save must leave the earlier file as it was.
 */
#include "engine/render/mesh_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/base/log.h"
#include "engine/render/primitives.h"

namespace engine {
namespace {

class MeshFileTest : public testing::Test {
protected:
    void SetUp() override {
        // One folder per test: ctest runs the cases of this file in parallel processes.
        folder_ =
            std::filesystem::path(testing::TempDir()) /
            ("mesh_file_test-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::string path(const std::string& name) const { return (folder_ / name).string(); }

    std::filesystem::path folder_;
};

// Exact comparison without a tolerance, since the format stores the floats as they are and loses
// nothing.
void expectSameMesh(const MeshData& a, const MeshData& b) {
    EXPECT_EQ(a.positions, b.positions);
    EXPECT_EQ(a.normals, b.normals);
    EXPECT_EQ(a.uvs, b.uvs);
    EXPECT_EQ(a.indices, b.indices);
}

TEST_F(MeshFileTest, SavedMeshLoadsBackUnchanged) {
    const MeshData torus = makeTorus(0.7f, 0.2f, 20, 10);
    ASSERT_TRUE(saveMesh(path("torus.amesh"), torus));
    const std::optional<MeshData> loaded = loadMesh(path("torus.amesh"));
    ASSERT_TRUE(loaded);
    expectSameMesh(*loaded, torus);
    // No temporary file may be left beside the mesh once a save has succeeded.
    EXPECT_FALSE(std::filesystem::exists(path("torus.amesh.tmp")));
}

TEST_F(MeshFileTest, LayoutIsTheDocumentedOne) {
    const MeshData cube = makeCube();
    const std::vector<std::byte> bytes = encodeMesh(cube);
    // 8 bytes of magic and three 4-byte words make the 20-byte header. Each of the cube's 24
    // vertices takes 32 bytes, eight floats for position, normal and uv, and each of its 36
    // indices takes 4: 20 + 768 + 144 = 932.
    ASSERT_EQ(bytes.size(), 20u + 24 * 32 + 36 * 4);
    EXPECT_EQ(std::memcmp(bytes.data(), "ALTXMESH", 8), 0);
    std::uint32_t header[3];
    // After the magic come the version, the vertex count and the index count, at offsets 8, 12 and
    // 16. The damage cases below overwrite them there.
    std::memcpy(header, bytes.data() + 8, sizeof(header));
    EXPECT_EQ(header[0], 1u);
    EXPECT_EQ(header[1], 24u);
    EXPECT_EQ(header[2], 36u);
    float firstPosition[3];
    std::memcpy(firstPosition, bytes.data() + 20, sizeof(firstPosition));
    EXPECT_EQ(Vec3(firstPosition[0], firstPosition[1], firstPosition[2]), cube.positions[0]);
}

// The damage function edits a valid file's bytes in place; logged is a piece of text that the
// rejection must contain.
struct Corruption {
    std::string name;
    std::function<void(std::vector<std::byte>&)> damage;
    std::string logged;
};

TEST_F(MeshFileTest, DamagedFilesAreRejectedWithTheReason) {
    const std::vector<std::byte> good = encodeMesh(makeCube());
    // Overwrites four bytes at an offset, which must leave room for all four. It never grows the
    // buffer.
    const auto setWord = [](std::vector<std::byte>& bytes, std::size_t at, std::uint32_t value) {
        std::memcpy(bytes.data() + at, &value, 4);
    };
    const float notANumber = std::numeric_limits<float>::quiet_NaN();
    // Each case breaks one rule and should be stopped by that rule's own check. The index 24 is
    // just past 23, the cube's last vertex. The huge vertex count would call for about 137 GB, so
    // it has to be refused by comparing sizes before anything is allocated.
    const std::vector<Corruption> cases = {
        {"empty", [](auto& b) { b.clear(); }, "not a mesh file"},
        {"wrong magic", [](auto& b) { b[0] = std::byte{'X'}; }, "not a mesh file"},
        {"newer version", [&](auto& b) { setWord(b, 8, 2); }, "unknown version 2"},
        {"truncated", [](auto& b) { b.erase(b.end() - 4, b.end()); }, "header says"},
        {"trailing bytes", [](auto& b) { b.push_back(std::byte{0}); }, "header says"},
        {"huge vertex count", [&](auto& b) { setWord(b, 12, 0xFFFFFFFF); }, "header says"},
        {"index past the end", [&](auto& b) { setWord(b, b.size() - 4, 24); }, "past the last vertex"},
        {"partial triangle",
         [&](auto& b) {
             // Lowering the count to 35 and also dropping the last index keeps header and file
             // size in agreement, so only the multiple-of-3 check can object.
             setWord(b, 16, 35);
             b.erase(b.end() - 4, b.end());
         },
         "multiple of 3"},
        {"nan position", [&](auto& b) { std::memcpy(b.data() + 20, &notANumber, 4); }, "not finite"},
    };
    for (const Corruption& c : cases) {
        // A fresh copy for each case, so that damage does not add up.
        std::vector<std::byte> bytes = good;
        c.damage(bytes);
        // A new capture for each case, so a message logged by an earlier one cannot satisfy the
        // checks.
        LogCapture log;
        EXPECT_FALSE(decodeMesh(bytes, "case.amesh")) << c.name;
        EXPECT_TRUE(log.contains("mesh file case.amesh rejected")) << c.name;
        EXPECT_TRUE(log.contains(c.logged)) << c.name << ": " << log.text();
    }
}

TEST_F(MeshFileTest, MissingFileIsReportedNotThrown) {
    LogCapture log;
    EXPECT_FALSE(loadMesh(path("absent.amesh")));
    EXPECT_TRUE(log.contains("cannot be opened"));
}

TEST_F(MeshFileTest, FailedSaveKeepsTheOldFile) {
    const MeshData cube = makeCube();
    ASSERT_TRUE(saveMesh(path("part.amesh"), cube));
    MeshData broken = makeSphere();
    // One normal fewer than there are positions, which makes the mesh impossible to encode:
    // encodeMesh returns no bytes for it.
    broken.normals.pop_back();
    LogCapture log;
    // The two saves fail for different reasons: the first has a bad mesh and a good path, the
    // second a good mesh and a folder that does not exist.
    EXPECT_FALSE(saveMesh(path("part.amesh"), broken));
    EXPECT_FALSE(saveMesh(path("no/such/folder/part.amesh"), cube));
    EXPECT_TRUE(encodeMesh(broken).empty());
    EXPECT_TRUE(log.contains("not saved"));
    // Loading the first file again shows that the refused save neither emptied nor replaced it.
    const std::optional<MeshData> kept = loadMesh(path("part.amesh"));
    ASSERT_TRUE(kept);
    expectSameMesh(*kept, cube);
}

}  // namespace
}  // namespace engine
