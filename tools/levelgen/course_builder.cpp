/*
 * Builds the scene nodes of a course from its planned sections and path samples. buildCourse()
 * makes a SectionBuilder for each section, gives it that section's samples plus a neighbour on
 * either side where there is one, and collects the results under a single node. Collision and
 * picture are mostly made apart: ribbons of triangles for floors and rails to collide with, and a
 * row of tiles between samples to look at. A shape's sizes appear in both, so a change has to
 * reach both.
 */
#include "tools/levelgen/course_builder.h"

#include <cmath>
#include <functional>
#include <string>

#include "tools/levelgen/theme.h"

namespace levelgen {
namespace {

using engine::Vec2;
using engine::Vec3;

constexpr float kRailHeight = 0.9f;
constexpr float kTileDepth = 0.4f;
constexpr float kStripeStep = 0.004f;

bool isPipe(const std::string& kind) {
    return kind == "pipe" || kind == "spin";
}
// Works by exclusion: a kind not named here gets rails, a new one included.
bool hasRails(const std::string& kind) {
    return kind != "bridge" && kind != "turntable" && kind != "halfpipe" && !isPipe(kind) &&
           kind != "funnel" && kind != "chute";
}
bool isRibbon(const std::string& kind) {
    return kind != "stairs";
}

std::string floorTag(const std::string& kind) {
    return kind == "halfpipe" || isPipe(kind) || kind == "chute" ? "Collision_pipe" : "Collision_path";
}

// Inside height of a chute: the finale's full height at its mouth, coming down to a little over
// the ball so that a ball thrown along the roof is pressed back onto the floor.
constexpr float kChuteLowRoof = 1.7f;
// The factor 1.6 ends the descent at u = 0.625; from there the roof stays low. With radius 3 and
// width 5 the mouth is 6 high, and at u = 0.3125 the roof is halfway down, at 3.85.
float chuteRoof(const Section& s, float u) {
    const float mouth = std::max(2 * s.radius, s.width);
    const float t = std::clamp(u * 1.6f, 0.0f, 1.0f);
    return mouth + (kChuteLowRoof - mouth) * t * t * (3 - 2 * t);
}

// A section's run can begin with a sample from before s.start; the clamp treats it as the
// section's beginning.
float fraction(const Section& s, float along) {
    return std::clamp((along - s.start) / std::max(s.end - s.start, 1e-3f), 0.0f, 1.0f);
}

// Cross-section of the floor surface, (lateral, up) points from left to right.
std::vector<Vec2> profile(const Section& s, const PiecePlan& plan, float along) {
    const float half = s.width * 0.5f;
    if (s.kind == "halfpipe" || isPipe(s.kind)) {
        const bool closed = isPipe(s.kind);
        // The angle is measured from the bottom of the circle: 0 gives (0, 0), a right angle
        // (radius, radius), half a turn (0, 2 * radius). The path thus runs along the bottom of
        // the pipe. A closed pipe has 21 points, the first and last both at the top.
        const int segments = closed ? 20 : 12;
        const float from = closed ? -engine::kPi : -engine::kPi * 0.5f;
        const float to = closed ? engine::kPi : engine::kPi * 0.5f;
        std::vector<Vec2> points;
        for (int i = 0; i <= segments; ++i) {
            const float a = from + (to - from) * static_cast<float>(i) / static_cast<float>(segments);
            points.push_back({std::sin(a) * s.radius, s.radius - std::cos(a) * s.radius});
        }
        return points;
    }
    if (s.kind == "chute") {
        const float roof = chuteRoof(s, fraction(s, along));
        // Down the left wall, across the floor, up the right wall and back under the roof to the
        // first point, which is repeated to close the loop.
        return {{-half, roof}, {-half, 0}, {half, 0}, {half, roof}, {-half, roof}};
    }
    if (s.kind == "funnel") {
        // The half width narrows from the mouth to the lane: mouth 10 and laneWidth 6 go from 5 to
        // 3, with 4 at the middle. A mouth smaller than the lane counts as the lane.
        const float mouth = std::max(s.mouth, plan.laneWidth) * 0.5f;
        const float w = mouth + (plan.laneWidth * 0.5f - mouth) * fraction(s, along);
        const float bottom = plan.laneWidth * 0.3f;
        return {{-w - 0.4f, 1.6f}, {-w, 1.2f}, {-bottom, 0}, {bottom, 0}, {w, 1.2f}, {w + 0.4f, 1.6f}};
    }
    return {{-half, 0}, {half, 0}};
}

// The see-through panels of a chute, in the pipe lid's glass.
Json glass(Vec3 size) {
    Json r = cubeRenderer(size, "#7CF5FF");
    r["alpha"] = 0.3;
    r["castShadows"] = false;
    return r;
}

// A triangle strip grown row by row. Rows must have the same number of points, since addRow()
// finds the previous row by stepping back the width of the new one.
struct Ribbon {
    std::vector<Vec3> vertices;
    std::vector<int> indices;

    void addRow(const std::vector<Vec3>& row) {
        const int width = static_cast<int>(row.size());
        const int base = static_cast<int>(vertices.size());
        vertices.insert(vertices.end(), row.begin(), row.end());
        if (base == 0) return;
        const int prev = base - width;
        // Two triangles per square. Rows of two points make {0, 2, 1} and {1, 2, 3}; with points
        // from left to right and rows going forward, the right-hand rule gives a normal pointing
        // up, and reversing either order would flip it.
        for (int k = 0; k + 1 < width; ++k) {
            indices.insert(indices.end(), {prev + k, base + k, prev + k + 1});
            indices.insert(indices.end(), {prev + k + 1, base + k, base + k + 1});
        }
    }
    // A single row has no triangles and counts as empty, so it yields no node.
    bool empty() const { return indices.empty(); }
    Json node(const std::string& name, const std::string& tag) const {
        Json n = levelgen::node(name, Vec3{0});
        n["tag"] = tag;
        Json verts = Json::array();
        for (const Vec3& v : vertices) verts.push_back(vec(v));
        addComponent(n, Json{{"type", "MeshCollider"}, {"vertices", verts}, {"indices", indices}});
        return n;
    }
};

// The samples a section covers, with the first sample of the next one so that neighbours meet.
std::vector<const PathSample*> sectionSamples(const std::vector<PathSample>& samples, int section) {
    // The last sample of the section before is taken too: with samples of sections 0, 0, 1, 1, 2,
    // section 1 gets indices 1 to 4. A section that no sample falls in gets an empty list, which
    // build() ignores.
    std::vector<const PathSample*> out;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (samples[i].section == section) {
            if (out.empty() && i > 0) out.push_back(&samples[i - 1]);
            out.push_back(&samples[i]);
        } else if (!out.empty()) {
            out.push_back(&samples[i]);
            break;
        }
    }
    return out;
}

// Builds one section into the course node. It keeps references to the course, plan and palette, so
// they must outlive it, and index must be a valid position in plan.sections.
class SectionBuilder {
public:
    SectionBuilder(Json& course, const PiecePlan& plan, const Palette& palette, int index)
        : course_(course),
          plan_(plan),
          palette_(palette),
          index_(index),
          section_(plan.sections[static_cast<std::size_t>(index)]) {}

    void build(const std::vector<const PathSample*>& run) {
        if (run.size() < 2) return;
        if (isRibbon(section_.kind))
            floorRibbons(run);
        else
            stairs(run);
        if (hasRails(section_.kind)) rails(run);
        visuals(run);
        if (section_.kind == "turntable") turntable(run);
        if (section_.kind == "bridge") bridgePosts(run);
    }

private:
    std::string name(const std::string& part) const {
        // Appended piece by piece: prefixing a temporary trips a false -Wrestrict in GCC 12 at -O3.
        std::string text = "S";
        text += std::to_string(index_);
        text += '_';
        text += part;
        return text;
    }
    // With 3 tile colours, section 2 of plan number 2 gets index 4 % 3 = 1. The list must not be
    // empty.
    const std::string& tileColour() const {
        return palette_.tiles[static_cast<std::size_t>(index_ + plan_.number) % palette_.tiles.size()];
    }

    // Ribbons along the run's floor, one row per sample from `rowAt`, split where a gap's hole
    // breaks the floor; each piece becomes a node "<label><n>" with the tag.
    void ribbonsAlongFloor(
        const std::vector<const PathSample*>& run, const std::string& label, const std::string& tag,
        const std::function<std::vector<Vec3>(const PathSample&, const FloorFrame&)>& rowAt) {
        Ribbon ribbon;
        int part = 0;
        const auto flush = [&] {
            if (!ribbon.empty()) addChild(course_, ribbon.node(name(label + std::to_string(part++)), tag));
            ribbon = Ribbon{};
        };
        const PathSample* previous = nullptr;
        for (const PathSample* s : run) {
            // This midpoint test is what separates the two sides of a hole. Samples on its edges
            // have floor themselves, so without it the rows at 28 and 32, for a section starting
            // at 20 with a gap of 4, would be joined across the hole.
            if (!spanHasFloor(previous, s)) flush();
            previous = s;
            if (!hasFloor(section_, s->along)) continue;
            ribbon.addRow(rowAt(*s, floorFrame(*s)));
        }
        flush();
    }

    void floorRibbons(const std::vector<const PathSample*>& run) {
        ribbonsAlongFloor(run, "Floor", floorTag(section_.kind),
                          [this](const PathSample& s, const FloorFrame& f) {
                              std::vector<Vec3> row;
                              for (const Vec2 p : profile(section_, plan_, s.along))
                                  row.push_back(s.position + f.right * p.x + f.up * p.y);
                              return row;
                          });
    }

    void stairs(const std::vector<const PathSample*>& run) {
        const float run0 = section_.stepRun;
        // Rounded the same way as in sectionHeight(), so there are as many boxes as height steps.
        const int steps = std::max(1, static_cast<int>(std::round((section_.end - section_.start) / run0)));
        for (int i = 0; i < steps; ++i) {
            // Each step is looked up at its middle, away from the jumps in height at its edges.
            // Position and height come from the nearest sample as it is, so samples need to lie
            // closer together than the steps.
            const float along = section_.start + (static_cast<float>(i) + 0.5f) * run0;
            const PathSample* s = nearest(run, along);
            const float top = s->position.y;
            const Vec3 flat = engine::normalized(Vec3{s->forward.x, 0, s->forward.z});
            // A box 0.6 high centred 0.3 down has its top at the sample's height. It is 0.3 longer
            // than the step, so neighbours overlap.
            const Vec3 centre{s->position.x, top - 0.3f, s->position.z};
            addChild(course_, solidBox(name("Step" + std::to_string(i)), "Collision_path", centre,
                                       eulerAlong(flat), Vec3{section_.width, 0.6f, run0 + 0.3f},
                                       i % 2 ? palette_.tileSecond : tileColour()));
        }
    }

    // Whether the floor runs on from `previous` to `s` (not across the hole of a gap).
    bool spanHasFloor(const PathSample* previous, const PathSample* s) const {
        return !previous || hasFloor(section_, (previous->along + s->along) * 0.5f);
    }

    // The run must not be empty. On a tie the earlier sample stays.
    static const PathSample* nearest(const std::vector<const PathSample*>& run, float along) {
        const PathSample* best = run.front();
        for (const PathSample* s : run)
            if (std::abs(s->along - along) < std::abs(best->along - along)) best = s;
        return best;
    }

    // Upright strips on both edges of the floor, from 0.2 below it to kRailHeight above, measured
    // along the banked up. Sharing ribbonsAlongFloor() with the floor makes them stop at the same
    // holes.
    void rails(const std::vector<const PathSample*>& run) {
        for (const float side : {-1.0f, 1.0f})
            ribbonsAlongFloor(run, side < 0 ? "RailL" : "RailR", "Collision_wall",
                              [this, side](const PathSample& s, const FloorFrame& f) {
                                  const Vec3 foot = s.position + f.right * (side * section_.width * 0.5f);
                                  return std::vector<Vec3>{foot - f.up * 0.2f, foot + f.up * kRailHeight};
                              });
    }

    void visuals(const std::vector<const PathSample*>& run) {
        // The run starts on the previous section's last sample so that the floors meet; that
        // span is the previous section's last tile, and a second tile there would cut into it.
        const std::size_t first = run.front()->section == index_ ? 0 : 1;
        for (std::size_t i = first; i + 1 < run.size(); ++i) {
            const PathSample& a = *run[i];
            const PathSample& b = *run[i + 1];
            // The middle of the span decides for the whole tile; samples on a gap's edges make
            // that exact.
            const float mid = (a.along + b.along) * 0.5f;
            if (!hasFloor(section_, mid) || section_.kind == "stairs") continue;
            const Vec3 centre = (a.position + b.position) * 0.5f;
            const Vec3 dir = b.position - a.position;
            const float length = glm::length(dir) + 0.04f;
            const PathSample midSample{
                mid, centre, engine::normalized(dir), a.right, (a.roll + b.roll) * 0.5f, a.section};
            const FloorFrame f = floorFrame(midSample);
            // The bank goes into the tile's own rotation, so walls, lids and rails added as
            // children are placed as if the floor were level.
            const Vec3 euler = eulerAlong(midSample.forward, midSample.roll);
            const std::string colour = i % 2 ? palette_.tileSecond : tileColour();
            // Neighbouring tiles overlap a little so no crack opens on curves; the white ones sit
            // a hair lower so the overlap shows one colour instead of a flicker of both.
            const float sink = kTileDepth * 0.5f + (i % 2 ? kStripeStep : 0.0f);
            Json tile = node(name("Tile" + std::to_string(i)), centre, euler);
            if (section_.kind == "halfpipe" || isPipe(section_.kind)) {
                // The mesh is placed at the centre of the circle, one radius above the floor line,
                // as in profile().
                tile["position"] = vec(centre + f.up * section_.radius);
                addComponent(tile, Json{{"type", "MeshRenderer"},
                                        {"mesh", "halfpipe"},
                                        {"radius", section_.radius},
                                        {"thickness", 0.2},
                                        {"length", length},
                                        {"segments", 16},
                                        {"colour", i % 2 ? palette_.pipe : colour}});
                if (isPipe(section_.kind)) {
                    Json lid = node("Lid", Vec3{0}, Vec3{0, 0, 180});
                    addComponent(lid, Json{{"type", "MeshRenderer"},
                                           {"mesh", "halfpipe"},
                                           {"radius", section_.radius},
                                           {"thickness", 0.12},
                                           {"length", length},
                                           {"segments", 16},
                                           {"colour", "#7CF5FF"},
                                           {"alpha", 0.35},
                                           {"castShadows", false}});
                    addChild(tile, lid);
                }
            } else if (section_.kind == "chute") {
                tile["position"] = vec(centre - f.up * sink);
                addComponent(tile, cubeRenderer(Vec3{section_.width, kTileDepth, length}, colour));
                // The roof height is taken once per tile, so the visible roof comes down in steps
                // while the collision roof slopes.
                const float roof = chuteRoof(section_, fraction(section_, mid));
                for (const float side : {-1.0f, 1.0f}) {
                    // Child heights count from the tile's centre, half a tile depth below its top.
                    // With a roof of 3 the wall's centre is at 1.5 + 0.2 = 1.7.
                    Json wall = node(
                        side < 0 ? "WallL" : "WallR",
                        Vec3{side * (section_.width * 0.5f + 0.05f), roof * 0.5f + kTileDepth * 0.5f, 0});
                    addComponent(wall, glass(Vec3{0.1f, roof, length}));
                    addChild(tile, wall);
                }
                Json lid = node("Roof", Vec3{0, roof + kTileDepth * 0.5f + 0.05f, 0});
                addComponent(lid, glass(Vec3{section_.width + 0.2f, 0.1f, length}));
                addChild(tile, lid);
            } else if (section_.kind == "funnel") {
                const std::vector<Vec2> p = profile(section_, plan_, mid);
                // Points 1 and 4 are the slopes' upper ends, 1.2 up; the indices depend on the
                // order in profile().
                const float width = p[4].x - p[1].x;
                tile["position"] = vec(centre - f.up * sink);
                addComponent(tile, cubeRenderer(Vec3{plan_.laneWidth * 0.6f, kTileDepth, length}, colour));
                for (const float side : {-1.0f, 1.0f}) {
                    // The horizontal run of one slope. With laneWidth 6 and width 8 it is (8 -
                    // 3.6) / 2 = 2.2, which leans 28.6 degrees and is 2.51 long. The 1.2 must stay
                    // equal to the height in profile().
                    const float slopeWidth = (width - plan_.laneWidth * 0.6f) * 0.5f;
                    const float lean = std::atan2(1.2f, slopeWidth) * engine::kRad2Deg;
                    Json slope = node(side < 0 ? "SlopeL" : "SlopeR",
                                      Vec3{side * (plan_.laneWidth * 0.3f + slopeWidth * 0.5f), 0.6f, 0},
                                      Vec3{0, 0, side * lean});
                    addComponent(slope, cubeRenderer(Vec3{std::hypot(slopeWidth, 1.2f), kTileDepth, length},
                                                     palette_.tiles[(i + 1) % palette_.tiles.size()]));
                    addChild(tile, slope);
                }
            } else {
                tile["position"] = vec(centre - f.up * sink);
                floorTile(tile, length, i);
            }
            if (hasRails(section_.kind))
                for (const float side : {-1.0f, 1.0f}) {
                    Json rail =
                        node(side < 0 ? "RailL" : "RailR",
                             Vec3{side * (section_.width * 0.5f), kRailHeight * 0.5f + kTileDepth * 0.5f, 0});
                    addComponent(rail, cubeRenderer(Vec3{0.2f, kRailHeight, length},
                                                    palette_.rails[i % palette_.rails.size()]));
                    addChild(tile, rail);
                }
            addChild(course_, std::move(tile));
        }
    }

    // One flat floor tile in the theme's pattern: a whole stripe across the lane is the tile's
    // own colour, the bands of a checker or of lanes are parts of it.
    void floorTile(Json& tile, float length, std::size_t i) const {
        const std::string& middle =
            palette_.tiles[static_cast<std::size_t>(index_ + plan_.number + 1) % palette_.tiles.size()];
        const auto bands = tileBands(palette_.pattern, section_.width, static_cast<int>(i), tileColour(),
                                     palette_.tileSecond, middle);
        if (bands.size() == 1) {
            addComponent(tile, cubeRenderer(Vec3{section_.width, kTileDepth, length}, bands[0].colour));
            return;
        }
        int n = 0;
        for (const TileBand& band : bands) {
            Json part = node("Band" + std::to_string(n++), Vec3{band.centre, 0, 0});
            addComponent(part, cubeRenderer(Vec3{band.width, kTileDepth, length}, band.colour));
            addChild(tile, std::move(part));
        }
    }

    void turntable(const std::vector<const PathSample*>& run) {
        const PathSample& s = *nearest(run, (section_.start + section_.end) * 0.5f);
        // Half the disc's height is 0.2, so its top ends 0.01 below the floor line instead of
        // sharing a plane with it.
        Json disc = node(name("Turntable"), s.position - Vec3{0, 0.21f, 0});
        disc["tag"] = "Collision_path";
        addComponent(disc, Json{{"type", "MeshRenderer"},
                                {"mesh", "cylinder"},
                                {"radius", section_.radius},
                                {"height", 0.4},
                                {"segments", 40},
                                {"colour", tileColour()}});
        addComponent(disc, Json{{"type", "CylinderCollider"}, {"radius", section_.radius}, {"height", 0.4}});
        Json ring = node("Ring", Vec3{0, 0.2f, 0});
        addComponent(ring, Json{{"type", "MeshRenderer"},
                                {"mesh", "torus"},
                                {"majorRadius", section_.radius},
                                {"minorRadius", 0.18},
                                {"colour", "#FFFFFF"},
                                {"emission", "#7CF5FF60"}});
        addChild(disc, ring);
        addChild(disc, node("PlatformSlot", Vec3{0, 0.2f, 0}, eulerAlong(s.forward)));
        addChild(course_, std::move(disc));
    }

    // Left and right posts at the run's first sample, then at its last. They use the sample's
    // level right, not the banked one, and 0.6 is half their height, so they stand on the floor's
    // height.
    void bridgePosts(const std::vector<const PathSample*>& run) {
        int post = 0;
        for (const PathSample* s : {run.front(), run.back()})
            for (const float side : {-1.0f, 1.0f}) {
                const Vec3 at =
                    s->position + s->right * (side * (section_.width * 0.5f + 0.35f)) + Vec3{0, 0.6f, 0};
                Json n = node(name("Post" + std::to_string(post++)), at);
                n["tag"] = "Pillar";
                addComponent(n, Json{{"type", "MeshRenderer"},
                                     {"mesh", "cylinder"},
                                     {"radius", 0.25},
                                     {"height", 1.2},
                                     {"colour", palette_.rails.back()},
                                     {"emission", "#7CF5FF40"}});
                addComponent(n, Json{{"type", "CylinderCollider"}, {"radius", 0.25}, {"height", 1.2}});
                addChild(course_, std::move(n));
            }
    }

    Json& course_;
    const PiecePlan& plan_;
    const Palette& palette_;
    int index_;
    const Section& section_;
};

}  // namespace

bool hasFloor(const Section& section, float along) {
    if (section.gap <= 0) return true;
    // The samples at the hole's edges sit exactly on them; rounding must not drop their rows,
    // which would lengthen the hole by a whole sample spacing.
    constexpr float kEdge = 1e-3f;
    // The hole starts 8 m into the section: with a gap of 5 there is floor up to 8 and again from
    // 13. The 8 is also written into sectionHeight() and Centreline::sample(), and the three must
    // agree.
    const float into = along - section.start;
    return into <= 8 + kEdge || into >= 8 + section.gap - kEdge;
}

FloorFrame floorFrame(const PathSample& sample) {
    const float r = sample.roll * engine::kDeg2Rad;
    // For +Z and +X this cross product gives +Y. A positive roll then turns right downwards and
    // lifts the left edge: 10 degrees at 3 m from the centre is about 0.52 m.
    const Vec3 up = engine::normalized(glm::cross(sample.forward, sample.right));
    return {sample.right * std::cos(r) - up * std::sin(r), up * std::cos(r) + sample.right * std::sin(r)};
}

// The samples must come from the same plan, as their section field is matched against positions in
// plan.sections.
Json buildCourse(const PiecePlan& plan, const std::vector<PathSample>& samples, const Palette& palette) {
    Json course = node("Course", Vec3{0});
    for (std::size_t i = 0; i < plan.sections.size(); ++i) {
        SectionBuilder builder(course, plan, palette, static_cast<int>(i));
        builder.build(sectionSamples(samples, static_cast<int>(i)));
    }
    return course;
}

}  // namespace levelgen
