/*
 * Checks the mesh generators against one table of expected counts, bounds and volumes.
 * primitiveCases() feeds a suite that runs over every row, and solidCases() filters it for a
 * second suite that needs closed shapes. Each test calls the row's make itself, so no mesh is
 * shared between tests. Two plain tests at the end pin down which way the plane and the half-pipe
 * face.
 */
#include "engine/render/primitives.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <tuple>

namespace engine {
namespace {

// make is a function rather than a finished mesh, so a generator runs inside the test that checks
// it and not while the table is being built for registration.
struct PrimitiveCase {
    std::string name;
    std::function<MeshData()> make;
    std::size_t vertices;
    std::size_t triangles;
    Bounds bounds;
    float volume;  // of the shape the mesh approximates; 0 for open surfaces
};

// Counts are written as sums so they can be followed. The sphere has 32 segments and 16 rings: 15
// inner rings of 33 vertices, the seam being doubled for its uvs, plus 32 at each pole, 559 in
// all. Its 14 middle bands give two triangles a segment and the two pole bands one, hence 2 * 32 *
// 15. A capsule as tall as it is wide has one ring fewer than a longer one, because its halves
// share the equator.
std::vector<PrimitiveCase> primitiveCases() {
    const float pi = kPi;
    return {
        {"cube",
         [] {
             return makeCube({1, 2, 3});
         },
         24,
         12,
         {{-0.5f, -1, -1.5f}, {0.5f, 1, 1.5f}},
         6.0f},
        {"sphere",
         [] { return makeSphere(0.5f, 32, 16); },
         15 * 33 + 2 * 32,
         2 * 32 * 15,
         {Vec3(-0.5f), Vec3(0.5f)},
         4.0f / 3.0f * pi * 0.125f},
        {"cylinder",
         [] { return makeCylinder(0.5f, 2.0f, 32); },
         4 * 33 + 2 * 32,
         4 * 32,
         {{-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
         pi * 0.25f * 2.0f},
        {"capsule",
         [] { return makeCapsule(0.5f, 2.0f, 32, 8); },
         16 * 33 + 2 * 32,
         2 * 32 * 16,
         {{-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
         pi * 0.25f + 4.0f / 3.0f * pi * 0.125f},
        {"capsule without a straight part",
         [] { return makeCapsule(0.5f, 1.0f, 32, 8); },
         15 * 33 + 2 * 32,
         2 * 32 * 15,
         {Vec3(-0.5f), Vec3(0.5f)},
         4.0f / 3.0f * pi * 0.125f},
        {"torus",
         [] { return makeTorus(0.5f, 0.15f, 32, 16); },
         17 * 33,
         2 * 32 * 16,
         {{-0.65f, -0.15f, -0.65f}, {0.65f, 0.15f, 0.65f}},
         2 * pi * pi * 0.5f * 0.15f * 0.15f},
        {"half-pipe",
         [] { return makeHalfPipe(1.0f, 0.1f, 2.0f, 24); },
         16 * 24 + 8,
         8 * 24 + 4,
         {{-1.1f, -1.1f, -1}, {1.1f, 0, 1}},
         0.5f * pi * (1.21f - 1.0f) * 2.0f},
        {"plane",
         [] {
             return makePlane({10, 6}, 4);
         },
         25,
         32,
         {{-5, 0, -3}, {5, 0, 3}},
         0.0f},
    };
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the type's namespace;
// without it a failure would dump the struct's bytes.
void PrintTo(const PrimitiveCase& c, std::ostream* os) {
    *os << c.name;
}

// Drops the plane, which has volume 0 and open edges that the closedness test would reject.
std::vector<PrimitiveCase> solidCases() {
    std::vector<PrimitiveCase> solids;
    for (const PrimitiveCase& c : primitiveCases())
        if (c.volume > 0) solids.push_back(c);
    return solids;
}

// GoogleTest accepts only letters, digits and underscores here, so "half-pipe" becomes
// "half_pipe". Names must still differ after that replacement.
std::string caseName(const testing::TestParamInfo<PrimitiveCase>& info) {
    std::string name;
    for (char ch : info.param.name) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
}

class PrimitiveTest : public testing::TestWithParam<PrimitiveCase> {};
class SolidTest : public testing::TestWithParam<PrimitiveCase> {};

// Left unnormalised on purpose: the length is twice the triangle's area, which lets callers detect
// a degenerate triangle before dividing by it.
Vec3 faceNormal(const MeshData& m, std::size_t t) {
    const Vec3 a = m.positions[m.indices[t * 3]];
    return glm::cross(m.positions[m.indices[t * 3 + 1]] - a, m.positions[m.indices[t * 3 + 2]] - a);
}

TEST_P(PrimitiveTest, HasTheExpectedSizeAndBounds) {
    const PrimitiveCase& c = GetParam();
    const MeshData mesh = c.make();
    EXPECT_EQ(meshProblem(mesh), "");
    EXPECT_EQ(mesh.vertexCount(), c.vertices);
    EXPECT_EQ(mesh.triangleCount(), c.triangles);
    const Bounds bounds = computeBounds(mesh);
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(bounds.min[axis], c.bounds.min[axis], 1e-4f) << "axis " << axis;
        EXPECT_NEAR(bounds.max[axis], c.bounds.max[axis], 1e-4f) << "axis " << axis;
    }
}

TEST_P(PrimitiveTest, NormalsAreUnitAndFaceTheWayTrianglesWind) {
    const MeshData mesh = GetParam().make();
    for (const Vec3& n : mesh.normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f);
    for (const Vec2& uv : mesh.uvs) {
        ASSERT_GE(std::min(uv.x, uv.y), -1e-5f);
        ASSERT_LE(std::max(uv.x, uv.y), 1.0f + 1e-5f);
    }
    for (std::size_t t = 0; t < mesh.triangleCount(); ++t) {
        const Vec3 face = faceNormal(mesh, t);
        // Must come before the normalize below, which would yield NaN for a zero-length vector.
        ASSERT_GT(glm::length(face), 1e-9f) << "degenerate triangle " << t;
        // A dot product above 0.5 allows up to 60° between the flat face and a smooth vertex
        // normal, yet still fails on a reversed winding.
        for (int k = 0; k < 3; ++k)
            ASSERT_GT(glm::dot(glm::normalize(face), mesh.normals[mesh.indices[t * 3 + k]]), 0.5f)
                << "triangle " << t;
    }
}

// Solid shapes must be watertight: after welding vertices that share a position (seams, poles,
// hard edges), every edge is used once in each direction.
TEST_P(SolidTest, IsClosedAndEnclosesItsVolume) {
    const PrimitiveCase& c = GetParam();
    const MeshData mesh = c.make();
    // Positions are rounded to 1e-4 so that copies of a corner computed by different routes get
    // one key.
    std::map<std::tuple<long, long, long>, int> welded;
    std::vector<int> weldedIndex;
    for (const Vec3& p : mesh.positions) {
        const auto key = std::tuple(std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4));
        // emplace keeps the existing entry on a duplicate, so a repeated position returns the id
        // it first got, and a new one takes the next free number.
        weldedIndex.push_back(welded.emplace(key, static_cast<int>(welded.size())).first->second);
    }
    std::map<std::pair<int, int>, int> edges;
    float volume = 0;
    for (std::size_t t = 0; t < mesh.triangleCount(); ++t) {
        for (int k = 0; k < 3; ++k) {
            const int a = weldedIndex[mesh.indices[t * 3 + k]];
            const int b = weldedIndex[mesh.indices[t * 3 + (k + 1) % 3]];
            ++edges[{a, b}];
        }
        const Vec3 a = mesh.positions[mesh.indices[t * 3]];
        // Signed volume of the tetrahedron between the origin and this triangle. Over a closed
        // surface the parts outside the shape cancel, so the 1 by 2 by 3 cube sums to 6 wherever
        // the origin lies.
        volume += glm::dot(a, glm::cross(mesh.positions[mesh.indices[t * 3 + 1]],
                                         mesh.positions[mesh.indices[t * 3 + 2]])) /
                  6.0f;
    }
    // A count of 2 means two neighbours wind in opposite senses or a face is doubled; a missing
    // reverse edge means a hole.
    for (const auto& [edge, count] : edges) {
        ASSERT_EQ(count, 1) << "edge used twice the same way";
        ASSERT_EQ(edges.count({edge.second, edge.first}), 1u) << "open edge";
    }
    // Positive: the windings face outward. Tessellation takes a few percent off round shapes.
    EXPECT_NEAR(volume, c.volume, c.volume * 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Primitives, PrimitiveTest, testing::ValuesIn(primitiveCases()), caseName);
INSTANTIATE_TEST_SUITE_P(Primitives, SolidTest, testing::ValuesIn(solidCases()), caseName);

TEST(PlaneTest, FacesUpEverywhere) {
    const MeshData mesh = makePlane({2, 2}, 3);
    for (std::size_t t = 0; t < mesh.triangleCount(); ++t)
        EXPECT_GT(glm::normalize(faceNormal(mesh, t)).y, 0.999f);
}

TEST(HalfPipeTest, InnerSurfaceFacesTheAxis) {
    // The ball rides the inside: the lowest inner point must face straight up.
    const MeshData mesh = makeHalfPipe(1.0f, 0.1f, 2.0f, 24);
    // Without this flag the test would pass when no vertex matched at all.
    bool found = false;
    for (std::size_t i = 0; i < mesh.vertexCount(); ++i) {
        // The end cap has vertices at this same position with normals along z; the second
        // condition leaves them out.
        if (approxEqual(mesh.positions[i], {0, -1, -1}) && std::abs(mesh.normals[i].z) < 1e-4f) {
            EXPECT_NEAR(mesh.normals[i].y, 1.0f, 1e-4f);
            found = true;
        }
    }
    EXPECT_TRUE(found);
}

}  // namespace
}  // namespace engine
