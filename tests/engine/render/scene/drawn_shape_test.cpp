/*
 * Checks what drawnShape returns for an authored shape: the shape whose mesh is to be built, and
 * the matrix to draw it with. The first test compares the result with the authored mesh vertex by
 * vertex, the second covers shapes that must come back unchanged, and the last moves round shapes
 * away from the camera and measures the detail they lose in pixels. The helpers supply the inputs,
 * and no state passes between tests.
 */
#include "engine/render/scene/drawn_shape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

namespace engine::render {
namespace {

MeshShape shapeOf(const std::string& mesh) {
    MeshShape shape;
    shape.mesh = mesh;
    return shape;
}

// A viewport of 960 pixels with a 90° field of view: a metre at 1 m measures 480 pixels.
ScreenScale screenAtOrigin() {
    engine::CameraView camera;
    camera.fieldOfView = 90.0f;
    return ScreenScale::of(camera, 960);
}

// Rotation and translation without scale, so its upper 3 by 3 part keeps normals at unit length
// and can transform them directly.
const Mat4 kWorld =
    glm::translate(Mat4(1.0f), Vec3(3, -2, 40)) * glm::mat4_cast(Quat(Vec3(0.3f, 1.1f, 0.0f)));

TEST(DrawnShape, StretchedPrimitivesShareOneUnitMeshThatDrawsTheSameSurface) {
    // The two shapes may differ in size but not in tessellation: subdivisions, segments and rings
    // shape the mesh itself, and no matrix can make up for a difference there.
    struct Case {
        std::string name;
        MeshShape shape;
        MeshShape otherSize;
    };
    MeshShape cube = shapeOf("cube"), cube2 = cube;
    cube.size = {1, 2, 3};
    cube2.size = {0.2f, 8, 0.5f};
    MeshShape plane = shapeOf("plane"), plane2 = plane;
    plane.planeSize = {4, 2};
    plane.subdivisions = 3;
    plane2.planeSize = {30, 1};
    plane2.subdivisions = 3;
    MeshShape sphere = shapeOf("sphere"), sphere2 = sphere;
    sphere.radius = 1.3f;
    sphere.segments = 12;
    sphere.rings = 6;
    sphere2.radius = 0.1f;
    sphere2.segments = 12;
    sphere2.rings = 6;
    MeshShape cylinder = shapeOf("cylinder"), cylinder2 = cylinder;
    cylinder.radius = 0.4f;
    cylinder.height = 3.0f;
    cylinder2.segments = std::nullopt;  // the defaults, 0.5 by 2
    const std::vector<Case> cases{{"cube", cube, cube2},
                                  {"plane", plane, plane2},
                                  {"sphere", sphere, sphere2},
                                  {"cylinder", cylinder, cylinder2}};
    // A screen so sharp that no segment can be dropped.
    const ScreenScale screen{Vec3(0), 1e7f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DrawnShape drawn = drawnShape(c.shape, kWorld, screen);
        EXPECT_EQ(drawn.shape, drawnShape(c.otherSize, kWorld, screen).shape) << "one mesh for both sizes";

        const MeshData own = *c.shape.buildPrimitive();
        const MeshData unit = *drawn.shape.buildPrimitive();
        // Equal indices make vertex i the same corner in both meshes, which the comparison below
        // depends on.
        ASSERT_EQ(unit.indices, own.indices);
        // Under an uneven stretch such as {1, 2, 3} normals do not follow the model matrix; the
        // inverse transpose keeps them perpendicular to the surface.
        const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(drawn.model)));
        for (std::size_t i = 0; i < own.positions.size(); ++i) {
            const Vec3 expected = Vec3(kWorld * Vec4(own.positions[i], 1));
            const Vec3 got = Vec3(drawn.model * Vec4(unit.positions[i], 1));
            ASSERT_LT(glm::distance(got, expected), 1e-4f) << "vertex " << i;
            const Vec3 n = glm::normalize(normals * unit.normals[i]);
            ASSERT_GT(glm::dot(n, glm::mat3(kWorld) * own.normals[i]), 0.9999f) << "normal " << i;
            ASSERT_EQ(unit.uvs[i], own.uvs[i]);
        }
    }
}

TEST(DrawnShape, ShapesNoStretchMakesAreDrawnAsAuthored) {
    MeshShape flipped = shapeOf("cube");
    flipped.size = {-1, 1, 1};  // a mirrored cube would turn its faces inside out
    MeshShape flat = shapeOf("cube");
    // A zero extent would give a matrix without an inverse, and so no matrix for the normals.
    flat.size = {1, 0, 1};
    // Stretching a half-pipe to a new radius would thicken its wall as well.
    MeshShape halfPipe = shapeOf("halfpipe");
    halfPipe.radius = 2.0f;
    for (const MeshShape& shape : {flipped, flat, halfPipe, shapeOf("Meshes/Gate")}) {
        SCOPED_TRACE(shape.mesh);
        const DrawnShape drawn = drawnShape(shape, kWorld, screenAtOrigin());
        EXPECT_EQ(drawn.shape, shape);
        EXPECT_EQ(drawn.model, kWorld);
    }
}

// Pixels the outline of a circle of `segments` sides strays from a circle `pixelRadius` across.
float outlineStray(float pixelRadius, int segments) {
    // The gap between a chord's midpoint and its arc. At a radius of 100 pixels, 32 sides stray
    // 0.48 pixels and 16 stray 1.92, so halving the sides makes the error about four times as
    // large.
    return pixelRadius * (1.0f - std::cos(kPi / static_cast<float>(segments)));
}

TEST(DrawnShape, RoundShapesLoseSegmentsOnlyWhereTheOutlineStaysWithinHalfAPixel) {
    const ScreenScale screen = screenAtOrigin();
    struct Case {
        std::string mesh;
        float radius;  // of the sphere round the shape as authored below
        int segments, rings;
    };
    const std::vector<Case> cases{{"sphere", 0.5f, 32, 16},
                                  {"cylinder", std::hypot(0.5f, 1.0f), 32, 0},
                                  {"capsule", 1.0f, 32, 8},
                                  {"torus", 0.65f, 32, 16}};
    for (const Case& c : cases) {
        // Above any real count, so the first distance passes the comparison.
        int previous = 1000;
        for (float distance : {0.2f, 3.0f, 20.0f, 60.0f, 150.0f, 400.0f, 2000.0f}) {
            SCOPED_TRACE(c.mesh + " at " + std::to_string(distance) + " m");
            const Mat4 world = glm::translate(Mat4(1.0f), Vec3(0, 0, distance));
            const DrawnShape drawn = drawnShape(shapeOf(c.mesh), world, screen);
            const int segments = drawn.shape.segments.value_or(c.segments);
            const float near = distance - c.radius;
            // Measured from the nearest point of the surrounding sphere, where the shape looks
            // largest. The sphere at 20 m gives 0.5 * 480 / 19.5 = 12.3 pixels: 16 segments stray
            // 0.24 and pass, while 8 would stray 0.94. A camera inside the sphere gets a huge
            // radius, which rules out any loss.
            const float pixels = near > 0 ? c.radius * screen.pixelsPerMetre / near : 1e9f;
            if (segments < c.segments) {
                EXPECT_LE(outlineStray(pixels, segments), 0.5f);
            }
            // Demands that detail is really dropped, but only while half the count is still 6 or
            // more; at 8 segments nothing further is asked.
            if (segments / 2 >= 6) {
                EXPECT_GT(outlineStray(pixels, segments / 2), 0.5f) << "could drop more";
            }
            EXPECT_LE(segments, previous) << "farther never means finer";
            previous = segments;
            // Rings shrink in proportion to segments, down to a floor. At 8 of 32 segments the
            // sphere's 16 rings become 4 and the capsule's 8 become 2. The cylinder's 0 in the
            // table means it has no rings to check.
            if (c.rings > 0 && segments < c.segments) {
                EXPECT_EQ(*drawn.shape.rings,
                          std::max(c.rings * segments / c.segments, c.mesh == "capsule" ? 2 : 3));
            }
        }
        EXPECT_EQ(previous, 8) << c.mesh
                               << " far away: the fewest segments, a quarter of 32 (6 would be an eighth)";
    }
}

}  // namespace
}  // namespace engine::render
