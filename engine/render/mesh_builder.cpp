/*
 * Gathers vertices and triangles into one mesh. Vertices go in first, and triangles name them by
 * the index addVertex returned. addTriangle settles the winding from the normals, so addQuad and
 * lathe need not care about it; lathe lays down a row of vertices for each profile point, then
 * joins neighbouring rows.
 */
#include "engine/render/mesh_builder.h"

#include <cmath>

namespace engine {

std::uint32_t MeshBuilder::addVertex(Vec3 position, Vec3 normal, Vec2 uv) {
    mesh_.positions.push_back(position);
    mesh_.normals.push_back(normalized(normal));
    mesh_.uvs.push_back(uv);
    return static_cast<std::uint32_t>(mesh_.positions.size() - 1);
}

void MeshBuilder::addTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const auto& p = mesh_.positions;
    const auto& n = mesh_.normals;
    const Vec3 face = glm::cross(p[b] - p[a], p[c] - p[a]);
    // The cross product faces the side from which a, b, c run counter-clockwise. If it opposes the
    // summed normals, swapping two corners turns the triangle over; a sum of exactly zero keeps
    // the given order.
    if (glm::dot(face, n[a] + n[b] + n[c]) < 0) std::swap(b, c);
    mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
}

void MeshBuilder::addQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    addTriangle(a, b, c);
    addTriangle(a, c, d);
}

void MeshBuilder::lathe(const std::vector<ProfilePoint>& strip, int segments) {
    // Rows off the axis have segments + 1 columns: the first and last sit on the seam, same place,
    // u = 0 and u = 1. Rows on the axis have one vertex per segment, u at the segment's middle,
    // so the fan triangles round a pole map evenly.
    std::vector<std::uint32_t> rowStart;
    for (const ProfilePoint& point : strip) {
        rowStart.push_back(static_cast<std::uint32_t>(mesh_.positions.size()));
        // The comparison is exact, so a pole must have radius 0; a tiny radius yields a full ring
        // instead.
        const bool onAxis = point.radius == 0.0f;
        for (int s = 0; s < segments + (onAxis ? 0 : 1); ++s) {
            // With 4 segments a ring gets u = 0, 0.25, 0.5, 0.75 and 1, and a pole gets 0.125,
            // 0.375, 0.625 and 0.875.
            const float u = (static_cast<float>(s) + (onAxis ? 0.5f : 0.0f)) / static_cast<float>(segments);
            const float angle = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const Vec3 radial{std::sin(angle), 0, std::cos(angle)};
            addVertex(radial * point.radius + Vec3{0, point.height, 0},
                      radial * point.normal.x + Vec3{0, point.normal.y, 0}, {u, point.v});
        }
    }
    for (std::size_t row = 0; row + 1 < strip.size(); ++row) {
        // Rows differ in length, so their starts are looked up rather than computed from the row
        // number.
        const std::uint32_t lower = rowStart[row];
        const std::uint32_t upper = rowStart[row + 1];
        const bool lowerOnAxis = strip[row].radius == 0.0f;
        const bool upperOnAxis = strip[row + 1].radius == 0.0f;
        // Two neighbouring points on the axis span a line with no surface.
        if (lowerOnAxis && upperOnAxis) continue;
        // s + 1 is used only on rows off the axis, whose extra seam column keeps it in range for
        // the last segment.
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
            if (lowerOnAxis)
                addTriangle(lower + s, upper + s, upper + s + 1);
            else if (upperOnAxis)
                addTriangle(lower + s, lower + s + 1, upper + s);
            else
                addQuad(lower + s, lower + s + 1, upper + s + 1, upper + s);
        }
    }
}

}  // namespace engine
