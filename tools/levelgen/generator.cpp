/*
 * Builds the pieces in two passes over their numbers. The first pass outlines each piece and keeps
 * its random stream. The ring layout then turns the outline lengths into start poses, and the
 * second pass builds each piece towards the gate of its successor. Inside a piece the order
 * matters: sections and samples come first, then hazards, then movers that avoid them, then
 * checkpoints and pickups that avoid both. Writing is a separate last step, so a failed write
 * never affects what was generated.
 */
#include "tools/levelgen/generator.h"

#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/base/random.h"
#include "tools/levelgen/centreline.h"
#include "tools/levelgen/course_builder.h"
#include "tools/levelgen/course_plan.h"
#include "tools/levelgen/hazard_slots.h"
#include "tools/levelgen/markers.h"
#include "tools/levelgen/mover_slots.h"
#include "tools/levelgen/piece_parts.h"
#include "tools/levelgen/ring_layout.h"

namespace levelgen {
namespace {

using engine::Vec3;

// Spacing requested for the centreline samples, which the course, hazards, movers and markers of a
// piece share.
constexpr float kSampleSpacing = 3;
constexpr float kBallLift = 0.55f;
// Straight runs out of the own gate and into the next one (the plan's opening and closing lanes).
constexpr float kOpeningStraight = 18;
constexpr float kClosingStraight = 14;

// Mixes seed, piece number and stream into one seed, so a piece can be drawn again without drawing
// its predecessors. Stream 0 is the course, 1 the hazards, 2 the movers. Seed 1, piece 2, stream 1
// gives 1000003 + 2 + 7919 = 1007924. The streams of different pieces stay distinct while numbers
// do not exceed 7919.
engine::Random pieceRandom(const Definitions& defs, int number, uint64_t stream = 0) {
    return engine::Random(static_cast<uint64_t>(defs.seed) * 1000003ull + static_cast<uint64_t>(number) +
                          stream * 7919ull);
}

// The line begins at a fixed point 5 m past the own gate and takes up samples only beyond 8 m, so
// it does not step backwards after that point. The next gate's position closes it.
Json guidePath(const std::vector<PathSample>& samples, const GateInFrame& gate) {
    Json guide = Json::array();
    guide.push_back(vec(Vec3{0, kBallLift, 5}));
    for (const auto& s : samples)
        if (s.along > 8) guide.push_back(vec(s.position + Vec3{0, kBallLift, 0}));
    guide.push_back(vec(gate.position + Vec3{0, kBallLift, 0}));
    return guide;
}

// Sums straight distances in three dimensions, so climbs and swings count, unlike in a sample's
// `along`. Fewer than two samples give 0.
float courseLength(const std::vector<PathSample>& samples) {
    float length = 0;
    for (std::size_t i = 1; i < samples.size(); ++i)
        length += glm::length(samples[i].position - samples[i - 1].position);
    return length;
}

// The plan is a copy because it is completed here, while the caller's outline stays as drawn.
// `rng` is the stream that already drew the outline and must arrive in that state for the same
// definitions to give the same piece.
Json buildPiece(const Definitions& defs, PiecePlan plan, const StartPose& pose, const GateInFrame& gate,
                engine::Random& rng) {
    // Hazards draw from a stream of their own, so that tuning them leaves the courses as they are.
    engine::Random hazardRng = pieceRandom(defs, plan.number, 1);
    const Centreline line(gate, kOpeningStraight, kClosingStraight);
    // Must be known before the sections are planned. Mover placement later gives section 1 to the
    // introduced kind when this is not empty.
    plan.firstModule = introducedModule(defs.movers, plan);
    planSections(defs, plan, line.baseLength(), rng);
    const std::vector<PathSample> samples = line.sample(plan, gate.position.y, kSampleSpacing);

    Json piece = Json::object();
    piece["name"] = "Level" + std::to_string(plan.number);
    piece["position"] = vec(pose.position);
    piece["rotation"] = vec(Vec3{0, pose.yaw, 0});

    // Starts at the piece's own origin height, so a course that only climbs reports 0.
    float lowest = 0;
    for (const auto& s : samples) lowest = std::min(lowest, s.position.y);
    Json modules = Json::array();
    for (const auto& s : plan.sections) modules.push_back(s.kind);
    HazardLayout hazards = buildHazardSlots(defs, plan, samples, hazardRng);
    engine::Random moverRng = pieceRandom(defs, plan.number, 2);
    // Needs the finished hazard zones: a mover sharing a bridge with hazards is dropped when it
    // would stand too near one.
    MoverLayout movers = buildMovers(defs, plan, samples, pose.yaw, hazards.zones, moverRng);
    // Coins and checkpoints keep clear of the movers' stretches as of the hazards'.
    std::vector<HazardZone> occupied = hazards.zones;
    occupied.insert(occupied.end(), movers.zones.begin(), movers.zones.end());
    piece["meta"] = Json{{"guide", guidePath(samples, gate)},
                         {"nextGate", vec(gate.position)},
                         {"nextGateYaw", gate.yaw},
                         {"length", courseLength(samples)},
                         {"lowest", lowest},
                         {"difficulty", plan.difficulty},
                         {"breather", plan.breather},
                         {"laneWidth", plan.laneWidth},
                         {"modules", modules},
                         {"hazards", zonesMeta(hazards.zones)},
                         {"movers", movers.meta}};

    const Palette& palette = defs.paletteFor(plan.number);
    addChild(piece, buildGate(palette));
    addChild(piece, buildCourse(plan, samples, palette));
    addChild(piece, buildTriggers(plan, samples));
    Json checkpoints = buildCheckpoints(plan, samples, occupied);
    for (Json& spot : movers.checkpoints) {
        // At most three checkpoints a piece: one past a saucer stands in for the nearest other.
        Json& spots = checkpoints["children"];
        // Squared distance is enough, since the values are only compared with each other.
        const auto distance = [&spot](const Json& other) {
            float sum = 0;
            for (std::size_t axis = 0; axis < 3; ++axis) {
                const float d = other["position"][axis].get<float>() - spot["position"][axis].get<float>();
                sum += d * d;
            }
            return sum;
        };
        // Only names beginning with "Spot" are candidates, so a checkpoint added for an earlier
        // saucer is not removed for a later one.
        std::optional<std::size_t> nearest;
        for (std::size_t i = 0; i < spots.size(); ++i)
            if (spots[i]["name"].get<std::string>().rfind("Spot", 0) == 0 &&
                (!nearest || distance(spots[i]) < distance(spots[*nearest])))
                nearest = i;
        // With three spots, the nearest goes and the saucer's takes its place, leaving three. With
        // two, nothing is removed and the new one makes three.
        if (spots.size() >= 3 && nearest) spots.erase(*nearest);
        addChild(checkpoints, std::move(spot));
    }
    addChild(piece, std::move(checkpoints));
    addChild(piece, buildPickups(plan, samples, occupied));
    addChild(piece, std::move(hazards.slots));
    addChild(piece, std::move(movers.node));
    addChild(piece, buildMarkers(plan, samples));
    // Decor continues the course stream, so a change in how many numbers the section planning
    // draws also changes the decor.
    addChild(piece, buildDecor(samples, palette, rng));
    return piece;
}

}  // namespace

// Two loops are needed because a piece's end depends on the start pose of the next one, and the
// poses depend on all lengths.
std::vector<Json> generatePieces(const Definitions& defs) {
    std::vector<PiecePlan> outlines;
    std::vector<engine::Random> streams;
    std::vector<float> chords;
    for (int number = 1; number <= defs.pieces; ++number) {
        streams.push_back(pieceRandom(defs, number));
        // Draws from the stored stream itself, not a copy, so the second loop carries on where the
        // outline stopped.
        outlines.push_back(pieceOutline(defs, number, streams.back()));
        // The swings of curves only add to this, so the course is at least the planned length.
        chords.push_back(outlines.back().length);
    }
    const std::vector<StartPose> poses = ringLayout(chords, defs.heightWaves);
    std::vector<Json> pieces;
    for (int i = 0; i < defs.pieces; ++i) {
        // The ring closes here: with 10 pieces, index 9 gives 10 % 10 = 0, so the last course ends
        // at the first piece's gate.
        const auto next = static_cast<std::size_t>((i + 1) % defs.pieces);
        const auto k = static_cast<std::size_t>(i);
        pieces.push_back(
            buildPiece(defs, outlines[k], poses[k], gateInFrame(poses[k], poses[next]), streams[k]));
    }
    return pieces;
}

// Stops at the first failure and leaves the pieces already written in place. A folder that exists
// already is no error.
bool writePieces(const std::vector<Json>& pieces, const std::string& folder, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = "cannot create " + folder + ": " + ec.message();
        return false;
    }
    for (const Json& piece : pieces) {
        const auto file = std::filesystem::path(folder) / (piece["name"].get<std::string>() + ".json");
        // Gives "Level3.json.part" beside "Level3.json"; staying in the same folder lets the
        // rename replace the file without copying.
        const auto temporary = std::filesystem::path(file).concat(".part");
        {
            // The enclosing block ends the stream's life, so the file is flushed and closed before
            // it is renamed.
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out << piece.dump() << '\n';
            if (!out) {
                error = "cannot write " + temporary.string();
                return false;
            }
        }
        // Renamed into place so a reader never sees half a piece.
        std::filesystem::rename(temporary, file, ec);
        if (ec) {
            error = "cannot write " + file.string() + ": " + ec.message();
            return false;
        }
    }
    return true;
}

}  // namespace levelgen
