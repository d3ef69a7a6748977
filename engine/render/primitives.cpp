/*
 * Generates the built-in meshes, each through a MeshBuilder whose take() yields the result. The
 * sphere, cylinder, capsule and torus describe a profile of radius, height, normal and texture v,
 * which lathe sweeps round the Y axis. The cube, plane and half-pipe place their vertices directly
 * and join them with addQuad. Detail counts are raised to a workable minimum before use. Vertices
 * are duplicated where two surfaces need different normals at the same place.
 */
#include "engine/render/primitives.h"

#include <algorithm>
#include <cmath>

#include "engine/render/mesh_builder.h"

namespace engine {

MeshData makeCube(Vec3 size) {
    MeshBuilder builder;
    const Vec3 half = size * 0.5f;
    const Vec3 axes[3] = {vec3::right, vec3::up, vec3::forward};
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {1.0f, -1.0f}) {
            const Vec3 normal = axes[axis] * side;
            // The other two axes follow cyclically and span the face. For size {2, 4, 6} and the
            // right axis, half is {1, 2, 3}, so centre is {1, 0, 0} and du is {0, 2, 0}.
            const Vec3 u = axes[(axis + 1) % 3];
            const Vec3 v = axes[(axis + 2) % 3];
            const Vec3 centre = normal * half;
            const Vec3 du = u * half;
            const Vec3 dv = v * half;
            // Each face gets four vertices of its own, 24 in all, since a corner shared by three
            // faces needs three normals.
            const std::uint32_t a = builder.addVertex(centre - du - dv, normal, {0, 0});
            const std::uint32_t b = builder.addVertex(centre + du - dv, normal, {1, 0});
            const std::uint32_t c = builder.addVertex(centre + du + dv, normal, {1, 1});
            const std::uint32_t d = builder.addVertex(centre - du + dv, normal, {0, 1});
            builder.addQuad(a, b, c, d);
        }
    }
    return builder.take();
}

MeshData makeSphere(float radius, int segments, int rings) {
    segments = std::max(segments, 3);
    // Two rings are the least that leave a row between the poles; with one, both rows would have
    // radius 0.
    rings = std::max(rings, 2);
    std::vector<ProfilePoint> profile;
    for (int r = 0; r <= rings; ++r) {
        const float t = static_cast<float>(r) / static_cast<float>(rings);
        const float polar = kPi * (1.0f - t);  // from the bottom pole up
        const Vec2 n{std::sin(polar), std::cos(polar)};
        // In floats, sin(pi) is not quite 0, so the poles get an exact radius and a straight up or
        // down normal.
        const bool pole = r == 0 || r == rings;
        profile.push_back({pole ? 0.0f : n.x * radius, n.y * radius, pole ? Vec2{0, n.y} : n, t});
    }
    MeshBuilder builder;
    builder.lathe(profile, segments);
    return builder.take();
}

MeshData makeCylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    const float h = height * 0.5f;
    MeshBuilder builder;
    // Three separate sweeps give each rim two sets of vertices, one with the cap's normal and one
    // with the side's, which keeps the edge hard. The profile runs out along the bottom, up the
    // side and back in along the top.
    builder.lathe({{0, -h, {0, -1}, 0}, {radius, -h, {0, -1}, 1}}, segments);
    builder.lathe({{radius, -h, {1, 0}, 0}, {radius, h, {1, 0}, 1}}, segments);
    builder.lathe({{radius, h, {0, 1}, 0}, {0, h, {0, 1}, 1}}, segments);
    return builder.take();
}

MeshData makeCapsule(float radius, float height, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 1);
    // Keeps the straight part from going negative. Radius 0.5 and height 2 leave straight at 0.5;
    // a height of 0.6 is raised to 1 and leaves 0.
    height = std::max(height, 2.0f * radius);
    const float straight = height * 0.5f - radius;
    std::vector<ProfilePoint> profile;
    // Quarter circles at each end, joined by the straight side.
    for (int end = 0; end < 2; ++end) {
        const float centre = end == 0 ? -straight : straight;
        for (int r = 0; r <= rings; ++r) {
            // Without a straight part the two equators coincide: keep one.
            if (end == 1 && r == 0 && straight <= 0) continue;
            const float t = static_cast<float>(r) / static_cast<float>(rings);
            // The lower end runs from pi to pi / 2 and the upper from pi / 2 to 0, so the profile
            // climbs steadily from pole to pole. Eight rings give 18 points, or 17 when the
            // equators merge.
            const float polar = end == 0 ? kPi * (1.0f - 0.5f * t) : kPi * 0.5f * (1.0f - t);
            const Vec2 n{std::sin(polar), std::cos(polar)};
            const bool pole = (end == 0 && r == 0) || (end == 1 && r == rings);
            const float y = centre + n.y * radius;
            // Texture v follows height, not the ring number, so it does not stretch on the side:
            // with radius 0.5 and height 2 the lower equator at y = -0.5 gets (-0.5 + 1) / 2 =
            // 0.25.
            profile.push_back(
                {pole ? 0.0f : n.x * radius, y, pole ? Vec2{0, n.y} : n, (y + height * 0.5f) / height});
        }
    }
    MeshBuilder builder;
    builder.lathe(profile, segments);
    return builder.take();
}

MeshData makePlane(Vec2 size, int subdivisions) {
    subdivisions = std::max(subdivisions, 1);
    // There is one more line of vertices than cells each way: 2 subdivisions give 3 columns, 9
    // vertices and 4 quads.
    const auto columns = static_cast<std::uint32_t>(subdivisions + 1);
    MeshBuilder builder;
    for (std::uint32_t j = 0; j < columns; ++j) {
        for (std::uint32_t i = 0; i < columns; ++i) {
            const Vec2 t{static_cast<float>(i) / static_cast<float>(subdivisions),
                         static_cast<float>(j) / static_cast<float>(subdivisions)};
            builder.addVertex({(t.x - 0.5f) * size.x, 0, (t.y - 0.5f) * size.y}, vec3::up, t);
        }
    }
    for (std::uint32_t j = 0; j + 1 < columns; ++j) {
        for (std::uint32_t i = 0; i + 1 < columns; ++i) {
            // Vertices were added row by row, so adding columns steps to the next row. With 3
            // columns, cell (1, 1) starts at 4 and joins 4, 5, 8 and 7.
            const std::uint32_t a = j * columns + i;
            builder.addQuad(a, a + 1, a + 1 + columns, a + columns);
        }
    }
    return builder.take();
}

MeshData makeTorus(float majorRadius, float minorRadius, int segments, int sides) {
    segments = std::max(segments, 3);
    sides = std::max(sides, 3);
    std::vector<ProfilePoint> profile;
    // The first and last points coincide but carry v 0 and 1, so the texture closes without
    // running backwards over the last side.
    for (int s = 0; s <= sides; ++s) {
        const float t = static_cast<float>(s) / static_cast<float>(sides);
        const float angle = 2.0f * kPi * t;
        const Vec2 n{std::cos(angle), std::sin(angle)};
        profile.push_back({majorRadius + n.x * minorRadius, n.y * minorRadius, n, t});
    }
    MeshBuilder builder;
    builder.lathe(profile, segments);
    return builder.take();
}

namespace {

// Cross-section of the half-pipe in the XY plane, angle 0 at the bottom.
Vec2 arcPoint(float radius, float angle) {
    // Angle 0 gives {0, -radius}; plus and minus pi / 2 reach y = 0 on the right and left.
    return {std::sin(angle) * radius, -std::cos(angle) * radius};
}

}  // namespace

MeshData makeHalfPipe(float radius, float thickness, float length, int segments) {
    segments = std::max(segments, 2);
    const float outer = radius + thickness;
    const float z = length * 0.5f;
    MeshBuilder builder;
    std::vector<float> angles;
    // Angles run from -pi / 2 to pi / 2, one more than there are segments. Walls and end caps
    // share them, so their edges line up.
    for (int s = 0; s <= segments; ++s)
        angles.push_back(kPi * (static_cast<float>(s) / static_cast<float>(segments) - 0.5f));

    // Inner and outer walls, each swept along Z.
    for (const float r : {radius, outer}) {
        // Scales the unit arc point into a normal: outward on the outer wall, towards the axis on
        // the inner one.
        const float facing = r == radius ? -1.0f : 1.0f;
        for (int s = 0; s < segments; ++s) {
            std::uint32_t corner[4];
            for (int k = 0; k < 4; ++k) {
                // The comparison adds 0 or 1, so corners 1 and 2 lie on the next angle while
                // corners 0 and 1 lie at -z. That walks round the patch instead of crossing it.
                // Neighbouring patches compute equal normals at their common edge, which keeps the
                // wall smooth although they share no vertices.
                const float angle = angles[static_cast<std::size_t>(s + (k == 1 || k == 2))];
                const float zk = k < 2 ? -z : z;
                const Vec2 p = arcPoint(r, angle);
                const Vec2 n = arcPoint(facing, angle);
                const float u = static_cast<float>(s + (k == 1 || k == 2)) / static_cast<float>(segments);
                corner[k] = builder.addVertex({p.x, p.y, zk}, {n.x, n.y, 0}, {u, k < 2 ? 0.0f : 1.0f});
            }
            builder.addQuad(corner[0], corner[1], corner[2], corner[3]);
        }
    }
    // Flat rims on top of both walls.
    for (const float side : {-1.0f, 1.0f}) {
        // The rims span radius to outer at y = 0, where both arcs end, with their own upward
        // normals for a hard edge.
        const std::uint32_t a = builder.addVertex({side * radius, 0, -z}, vec3::up, {0, 0});
        const std::uint32_t b = builder.addVertex({side * outer, 0, -z}, vec3::up, {1, 0});
        const std::uint32_t c = builder.addVertex({side * outer, 0, z}, vec3::up, {1, 1});
        const std::uint32_t d = builder.addVertex({side * radius, 0, z}, vec3::up, {0, 1});
        builder.addQuad(a, b, c, d);
    }
    // End caps: the half annulus at each end.
    for (const float side : {-1.0f, 1.0f}) {
        const Vec3 normal{0, 0, side};
        for (int s = 0; s < segments; ++s) {
            std::uint32_t corner[4];
            for (int k = 0; k < 4; ++k) {
                const float angle = angles[static_cast<std::size_t>(s + (k == 1 || k == 2))];
                const Vec2 p = arcPoint(k < 2 ? radius : outer, angle);
                // The texture is projected flat onto the cap: u goes from 0 to 1 across the full
                // outer width, and v from 0 at the rims to 1 at the outer bottom.
                corner[k] =
                    builder.addVertex({p.x, p.y, side * z}, normal, {p.x / (2 * outer) + 0.5f, -p.y / outer});
            }
            builder.addQuad(corner[0], corner[1], corner[2], corner[3]);
        }
    }
    return builder.take();
}

}  // namespace engine
