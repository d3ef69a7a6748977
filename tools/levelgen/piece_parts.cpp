/*
 * Turns a planned course and its samples into the JSON subtrees that surround the floor: gate,
 * triggers, checkpoints, pickups and decorations. Each builder returns one root node and leaves
 * its inputs alone, except that the decorations advance the caller's random generator. Places are
 * given as distances along the course and resolved through sampleAt, so the samples must be
 * non-empty and in ascending order. Checkpoints and pickups also test those distances against the
 * hazard zones, each with its own margin.
 */
#include "tools/levelgen/piece_parts.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace levelgen {
namespace {

using engine::Vec3;

constexpr const char* kGateCore = "#2B3FA8";

// The section index is not checked, so the plan must be the one the samples were made from.
const Section& sectionOf(const PiecePlan& plan, const PathSample& s) {
    return plan.sections[static_cast<std::size_t>(s.section)];
}

// Added above and below the drawn gate floor only. The drawn height becomes 0.524 around a centre
// at -0.25, so its top is at 0.012 while the collider's top stays at 0.
constexpr float kGateFloorLift = 0.012f;

// A part of the gate arch: a deep blue core that stands out against a pale sky, wrapped in a
// bright strip of the glow colour and a soft see-through shell, so that the gate reads as light
// from the far end of a piece.
Json glowing(const std::string& name, Vec3 position, Vec3 size, const std::string& glow) {
    Json n = node(name, position);
    addComponent(n, cubeRenderer(size, kGateCore));
    // Each layer is a child centred on the core, with its size given as a difference from the
    // core's. The emission is the glow colour with two more digits appended, so glow has to arrive
    // without such a suffix.
    const auto layer = [&](const char* part, Vec3 grow, const char* emission, float alpha) {
        Json l = node(part, Vec3{0});
        Json r = cubeRenderer(size + grow, glow);
        r["emission"] = glow + emission;
        if (alpha < 1) r["alpha"] = alpha;
        r["castShadows"] = false;
        addComponent(l, r);
        addChild(n, std::move(l));
    };
    // The strip is thinner than the core across the gate and deeper along it, so it shows as
    // a glowing band on the faces the ball rolls toward.
    layer("Strip", Vec3{-0.2f, -0.2f, 0.12f}, "FF", 1);
    // For a 0.8 by 5 by 0.8 pillar the strip is 0.6 by 4.8 by 0.92, standing 0.06 proud of the
    // front and back, and the halo is 1.5 by 5.7 by 1.5, enclosing both.
    layer("Halo", Vec3{0.7f, 0.7f, 0.7f}, "C0", 0.3f);
    return n;
}

// A trigger across the course at a sample, facing along it.
Json gateTrigger(const std::string& name, const std::string& tag, const PathSample& s, float width,
                 float height) {
    // Raising the centre by half the height stands the box on the sample instead of sinking half
    // of it below. The extra 2 of width reaches 1 past each edge of the course, so a ball at the
    // rim still touches it.
    return triggerBox(name, tag, s.position + Vec3{0, height * 0.5f, 0}, eulerAlong(s.forward),
                      Vec3{width + 2, height, 1.5f});
}

// Judges by kind alone, and a ramp passes, so buildCheckpoints tests the actual slope of the
// sample as well.
bool levelFloor(const std::string& kind) {
    return kind == "lane" || kind == "curve" || kind == "ramp";
}

}  // namespace

const PathSample& sampleAt(const std::vector<PathSample>& samples, float along) {
    for (const auto& s : samples)
        if (s.along >= along) return s;
    // A distance past the end yields the last sample. The reference points into the caller's
    // vector and lives only as long as that does.
    return samples.back();
}

Json buildGate(const Palette& palette) {
    // The gate stands at the origin, with the floor's collision surface at y = 0. The lvalue parts
    // handed to addChild below are copied, so a part has to be complete before it is added; later
    // edits to floor or start would not reach the tree.
    Json begin = node("BeGin", Vec3{0});
    Json start = node("StartPoint", Vec3{0});
    Json floor =
        solidBox("GateFloor", "Collision_path", Vec3{0, -0.25f, 0}, Vec3{0}, Vec3{6, 0.5f, 4}, "#FFFFFF");
    floor["components"][0]["emission"] = palette.gateGlow + "70";
    // The course's first and last tiles lie in the floor's plane: drawn a hair taller, the floor
    // shows over them instead of fighting them for the same depth.
    floor["components"][0]["size"] = vec(Vec3{6, 0.5f + 2 * kGateFloorLift, 4});
    // Glowing edges mark the finish floor at the gate's front and back.
    for (const float z : {-1.9f, 1.9f}) {
        // In the floor's own frame the strip spans 0.24 to 0.28, which puts it 0.018 above the
        // drawn surface at 0.262. Its outer side at 2.0 is flush with the end of the floor.
        Json edge = node(z < 0 ? "EdgeBack" : "EdgeFront", Vec3{0, 0.26f, z});
        Json strip = cubeRenderer(Vec3{6, 0.04f, 0.2f}, palette.gateGlow);
        strip["emission"] = palette.gateGlow + "FF";
        strip["castShadows"] = false;
        addComponent(edge, strip);
        addChild(floor, std::move(edge));
    }
    addChild(start, floor);
    // A bare pose without mesh or collider: 7 behind the gate, 3.5 up and pitched 18 degrees
    // downward.
    addChild(start, node("Cube", Vec3{0, 3.5f, -7}, Vec3{18, 0, 0}));
    // As wide as the floor and standing on it, so it closes the whole width behind the start. The
    // alpha set below changes only the renderer; the collider stays solid.
    Json stop = solidBox("StartStop", "Collision_wall", Vec3{0, 1, -1.6f}, Vec3{0}, Vec3{6, 2, 0.3f},
                         palette.gateGlow);
    stop["components"][0]["emission"] = palette.gateGlow + "60";
    stop["components"][0]["alpha"] = 0.6;
    addChild(start, stop);
    // The pillars' inner faces are at 3.2 on either side, just outside the floor's edge at 3. The
    // lintel starts at 4.9 and overlaps the pillar tops by 0.1, leaving no gap. None of the arch
    // has a collider.
    Json arch = node("Arch", Vec3{0});
    addChild(arch, glowing("PillarL", Vec3{-3.6f, 2.5f, 0}, Vec3{0.8f, 5.0f, 0.8f}, palette.gateGlow));
    addChild(arch, glowing("PillarR", Vec3{3.6f, 2.5f, 0}, Vec3{0.8f, 5.0f, 0.8f}, palette.gateGlow));
    addChild(arch, glowing("Lintel", Vec3{0, 5.3f, 0}, Vec3{8.0f, 0.8f, 0.8f}, palette.gateGlow));
    addChild(start, arch);
    addChild(begin, start);
    return begin;
}

Json buildTriggers(const PiecePlan& plan, const std::vector<PathSample>& samples) {
    Json triggers = node("Triggers", Vec3{0});
    for (const auto& s : plan.sections) {
        if (s.kind != "sprint" && s.kind != "spin") continue;
        // The entry and exit lie 1 inside the section, so its triggers do not sit on the joint
        // with a neighbour. A spin gets both "Sprint" and "Rotate" at the same entry sample, then
        // the same "Ball_Stop" as a sprint.
        const PathSample& entry = sampleAt(samples, s.start + 1);
        const PathSample& exit = sampleAt(samples, s.end - 1);
        addChild(triggers, gateTrigger("Sprint", "Sprint", entry, s.width, 4));
        if (s.kind == "spin") addChild(triggers, gateTrigger("Rotate", "Rotate", entry, s.width, 4));
        addChild(triggers, gateTrigger("Ball_Stop", "Ball_Stop", exit, s.width, 4));
    }
    if (plan.number <= 2)
        for (const int metres : {100, 200, 300}) {
            // The empty tag is left out of the node, so a milestone is told apart by its name
            // alone. On a course shorter than a milestone, sampleAt puts that trigger at the last
            // sample.
            const PathSample& s = sampleAt(samples, static_cast<float>(metres));
            addChild(triggers, gateTrigger("Event_" + std::to_string(metres) + "m", "", s, 10, 6));
        }
    return triggers;
}

Json buildCheckpoints(const PiecePlan& plan, const std::vector<PathSample>& samples,
                      const std::vector<HazardZone>& hazards) {
    // A respawn inside a hazard's stretch could kill the ball again at once, for ever.
    const auto clearOfHazards = [&](float along) {
        return std::none_of(hazards.begin(), hazards.end(),
                            [&](const HazardZone& z) { return std::abs(along - z.along) < z.halfDepth + 6; });
    };
    Json root = node("ResetRoot", Vec3{0});
    const float length = samples.back().along;
    // One checkpoint for about every 120 of length: 150 gives 1, 300 gives 2.5 and rounds to 3,
    // and longer courses stay at 3.
    const int count = std::clamp(static_cast<int>(std::round(length / 120)), 1, 3);
    for (int i = 0; i < count; ++i) {
        // Dividing by count + 1 keeps the spots away from both ends: with 3 on a course of 400
        // they are wanted at 100, 200 and 300.
        const float wanted = length * static_cast<float>(i + 1) / static_cast<float>(count + 1);
        // The nearest level floor after the wanted place, else before it.
        const PathSample* spot = nullptr;
        // Distance counts the same in both directions, and the strict comparison keeps the earlier
        // sample on a tie. The opening section is excluded, and a forward.y below 0.05 means a
        // slope of less than about 3 degrees.
        for (const auto& s : samples)
            if (levelFloor(sectionOf(plan, s).kind) && s.section > 0 && std::abs(s.forward.y) < 0.05f &&
                clearOfHazards(s.along) &&
                (!spot || std::abs(s.along - wanted) < std::abs(spot->along - wanted)))
                spot = &s;
        if (!spot) spot = &sampleAt(samples, 10);
        // Dropping the slope that remains leaves the checkpoint with yaw only, so it stands
        // upright.
        const Vec3 flat = engine::normalized(Vec3{spot->forward.x, 0, spot->forward.z});
        addChild(root,
                 placed("Props/ResetBall", "Spot" + std::to_string(i), spot->position, eulerAlong(flat)));
    }
    return root;
}

Json buildPickups(const PiecePlan& plan, const std::vector<PathSample>& samples,
                  const std::vector<HazardZone>& hazards) {
    // Pickups keep clear of the hazards: a coin is never the bait into a blade.
    const auto nearHazard = [&](float along) {
        return std::any_of(hazards.begin(), hazards.end(), [&](const HazardZone& z) {
            return std::abs(along - z.along) < z.halfDepth + 2.5f;
        });
    };
    Json pickups = node("Pickups", Vec3{0});
    int coin = 0;
    float next = 12;
    for (const auto& s : samples) {
        if (s.along < next) continue;
        const Section& sec = sectionOf(plan, s);
        // The step is taken before the filters, so a rejected place still uses up its 6. If the
        // places are 12, 18 and 24 and 18 is near a hazard, the next coin is at 24 and the spacing
        // keeps its rhythm.
        next = s.along + 6;
        if (!sec.coins || s.along < sec.start + 3 || s.along > sec.end - 3 || nearHazard(s.along)) continue;
        addChild(pickups,
                 placed("Props/GoldCoin", "Coin" + std::to_string(coin++), s.position + Vec3{0, 0.9f, 0}));
    }
    // Pieces 1, 2, 4 and 5 carry a key; 3 and 6 do not.
    if (plan.number % kKeyCycle != 0) {
        // On the centre line of a floor well past the middle, clear of hazards and finales.
        const float length = samples.back().along;
        // The sample at 60 percent is only the fallback. The search starts at 55 percent and stops
        // at its first match, so on a course of 200 it looks from 110 onward.
        const PathSample* spot = &sampleAt(samples, length * 0.6f);
        for (const auto& s : samples)
            if (s.along >= length * 0.55f && !nearHazard(s.along) && sectionOf(plan, s).coins &&
                sectionOf(plan, s).kind != "pipe") {
                spot = &s;
                break;
            }
        addChild(pickups, placed("Props/Key", "Key", spot->position + Vec3{0, 1.0f, 0}));
    }
    return pickups;
}

namespace {

// Round-crowned toy trees on an island's grass.
void addTrees(Json& island, float size, const Palette& palette, engine::Random& rng) {
    const int trees = rng.range(1, 4);
    for (int t = 0; t < trees; ++t) {
        const float height = rng.range(1.4f, 2.4f);
        Json tree = node("Tree" + std::to_string(t),
                         Vec3{rng.range(-0.3f, 0.3f) * size, 0.3f, rng.range(-0.3f, 0.3f) * size});
        // The trunk is centred at half its height, so its foot is at the tree's origin, level with
        // the top of the 0.3 thick grass disc. The crown's centre is 0.6 above the trunk and its
        // radius at least 0.9, so the two always overlap.
        Json trunk = node("Trunk", Vec3{0, height * 0.5f, 0});
        addComponent(trunk, Json{{"type", "MeshRenderer"},
                                 {"mesh", "cylinder"},
                                 {"radius", 0.22},
                                 {"height", height},
                                 {"segments", 6},
                                 {"colour", "#9A6B45"}});
        addChild(tree, std::move(trunk));
        Json crown = node("Crown", Vec3{0, height + 0.6f, 0});
        addComponent(crown,
                     Json{{"type", "MeshRenderer"},
                          {"mesh", "sphere"},
                          {"radius", rng.range(0.9f, 1.4f)},
                          {"segments", 10},
                          {"rings", 6},
                          {"colour", t % 2 ? palette.grass : palette.tiles[t % palette.tiles.size()]}});
        addChild(tree, std::move(crown));
        addChild(island, std::move(tree));
    }
}

// Glowing prisms in the theme's tile colours, leaning out of the rock.
void addCrystals(Json& island, float size, const Palette& palette, engine::Random& rng) {
    const int crystals = rng.range(2, 5);
    for (int c = 0; c < crystals; ++c) {
        const float height = rng.range(0.35f, 0.7f) * size;
        const std::string& colour = palette.tiles[static_cast<std::size_t>(c) % palette.tiles.size()];
        // With the centre at 0.4 of its height, an upright crystal has a tenth of its length below
        // the island's origin. That hides the foot in the rock, whose body reaches about 0.1 of
        // size above the origin.
        Json crystal = node("Crystal" + std::to_string(c),
                            Vec3{rng.range(-0.3f, 0.3f) * size, height * 0.4f, rng.range(-0.3f, 0.3f) * size},
                            Vec3{rng.range(-22.0f, 22.0f), rng.range(0.0f, 90.0f), rng.range(-22.0f, 22.0f)});
        addComponent(crystal, Json{{"type", "MeshRenderer"},
                                   {"mesh", "cylinder"},
                                   {"radius", rng.range(0.08f, 0.14f) * size},
                                   {"height", height},
                                   {"segments", 4},
                                   {"colour", colour},
                                   {"emission", colour + "50"}});
        addChild(island, std::move(crystal));
    }
}

}  // namespace

Json buildDecor(const std::vector<PathSample>& samples, const Palette& palette, engine::Random& rng) {
    Json decor = node("Decor", Vec3{0});
    const float length = samples.back().along;
    // Clouds fill the open sky of the first pieces; later themes keep fewer and fill the view
    // with islands of their own.
    const bool cloudy = palette.decor == "clouds";
    // A length of 300 gives 9 clouds under the "clouds" decor and 4 otherwise, since the halving
    // is an integer division.
    const int clouds = (4 + static_cast<int>(length / 60)) / (cloudy ? 1 : 2);
    for (int i = 0; i < clouds; ++i) {
        // The sequence of random draws decides the whole result: adding or removing one here
        // changes every later cloud and rock from the same generator state.
        const PathSample& s = sampleAt(samples, rng.range(0.0f, length));
        const float side = rng.value() < 0.5f ? -1.0f : 1.0f;
        // A puff reaches at most 8.6 sideways from the cloud's centre (5 of offset plus 3.6 of
        // radius), well short of the minimum distance of 22.
        const Vec3 at =
            s.position + s.right * (side * rng.range(22.0f, 60.0f)) + Vec3{0, rng.range(-14.0f, 12.0f), 0};
        Json cloud = node("Cloud" + std::to_string(i), at);
        const int puffs = rng.range(3, 6);
        for (int p = 0; p < puffs; ++p) {
            Json puff = node("Puff" + std::to_string(p),
                             Vec3{rng.range(-5.0f, 5.0f), rng.range(-0.8f, 1.2f), rng.range(-3.0f, 3.0f)});
            addComponent(puff, Json{{"type", "MeshRenderer"},
                                    {"mesh", "sphere"},
                                    {"radius", rng.range(2.0f, 3.6f)},
                                    {"segments", 16},
                                    {"rings", 8},
                                    {"colour", palette.cloud},
                                    {"alpha", 0.9},
                                    {"castShadows", false}});
            addChild(cloud, std::move(puff));
        }
        addChild(decor, std::move(cloud));
    }
    const int rocks = 3 + static_cast<int>(length / 70) + (cloudy ? 0 : 2);
    for (int i = 0; i < rocks; ++i) {
        const PathSample& s = sampleAt(samples, rng.range(0.0f, length));
        const float side = rng.value() < 0.5f ? -1.0f : 1.0f;
        const Vec3 at =
            s.position + s.right * (side * rng.range(16.0f, 45.0f)) + Vec3{0, rng.range(-28.0f, -6.0f), 0};
        const float size = rng.range(3.0f, 7.0f);
        Json rock = node("Rock" + std::to_string(i), at, Vec3{0, rng.range(0.0f, 90.0f), 0});
        // The draw is used directly as an index, which relies on the integer range leaving out its
        // upper bound and on the palette having at least one rock colour.
        const std::string& colour =
            palette.rock[static_cast<std::size_t>(rng.range(0, static_cast<int>(palette.rock.size())))];
        Json body = node("Body", Vec3{0, -size * 0.35f, 0},
                         Vec3{rng.range(-12.0f, 12.0f), 0, 180 + rng.range(-12.0f, 12.0f)});
        addComponent(body, Json{{"type", "MeshRenderer"},
                                {"mesh", "cylinder"},
                                {"radius", size * 0.5f},
                                {"height", size * 0.9f},
                                {"segments", 6},
                                {"colour", colour}});
        addChild(rock, std::move(body));
        // Crystal islands stay bare rock. The others get a grass disc slightly wider than the
        // body, and only "meadow" adds trees.
        if (palette.decor == "crystals") {
            addCrystals(rock, size, palette, rng);
        } else {
            Json top = node("Grass", Vec3{0, 0.15f, 0});
            addComponent(top, Json{{"type", "MeshRenderer"},
                                   {"mesh", "cylinder"},
                                   {"radius", size * 0.55f},
                                   {"height", 0.3},
                                   {"segments", 6},
                                   {"colour", palette.grass}});
            addChild(rock, std::move(top));
            if (palette.decor == "meadow") addTrees(rock, size, palette, rng);
        }
        addChild(decor, std::move(rock));
    }
    return decor;
}

}  // namespace levelgen
