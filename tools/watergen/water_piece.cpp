/*
 * Lays the sections of one piece end to end along +z and packs the result into one node tree with
 * a meta block. A cursor (x_, y_, z_) marks the middle of the next section's near edge at floor
 * height; a section places its parts from it and moves it on, so the order of sections shapes the
 * course. Parts gather under separate roots, joined at the end. Sizes and choices come from one
 * generator per piece and a difficulty that rises over the levels, so an extra random draw alters
 * whatever is drawn after it in that piece.
 */
#include "tools/watergen/water_piece.h"

#include <algorithm>
#include <cmath>

#include "engine/base/random.h"
#include "tools/levelgen/hazard_slots.h"
#include "tools/levelgen/theme.h"
#include "tools/watergen/water_scenery.h"

namespace watergen {
namespace {

using engine::Vec3;
using levelgen::addChild;
using levelgen::node;
using levelgen::placed;
using levelgen::solidBox;
using levelgen::vec;

// Half the normal ball's 1.1 width, so guide points lie at the height of its centre, not on the
// floor.
constexpr float kBallLift = 0.55f;
constexpr float kGuideStep = 2;
// The slot of a narrow passage: the normal ball (1.1 across) stops at it, the small (0.7) slips
// through.
constexpr float kSlotWidth = 0.95f;
// The gap between the rails of a track: the normal ball (1.1) drops through it, the big one
// (1.5) rides on the inner edges. Rails stand this high on the islands, so that the big ball
// rolls from the sand onto them at its own height.
constexpr float kRailGap = 1.22f;
constexpr float kRailWidth = 0.3f, kRailHeight = 0.3f;
constexpr float kWallHeight = 1.3f;
constexpr float kPlankRow = 1.5f;

// Good for one build() call, because assemble() moves the collected roots out. It keeps references
// to the definitions and the theme, which must outlive it.
class PieceBuilder {
public:
    // The piece number is mixed into the seed, so draws made for one piece do not disturb another.
    // The sea is at height 0 outside the piece, so within it the surface is at minus the origin's
    // height: an origin at y = 3 gives seaY_ = -3.
    PieceBuilder(const WaterDefinitions& defs, int number)
        : defs_(defs),
          number_(number),
          rng_(static_cast<uint64_t>(defs.seed) * 1000003ull + static_cast<uint64_t>(number)),
          theme_(defs.themeFor(number)),
          seaY_(-defs.origin.y) {
        // Difficulty goes from 0 at the first level to 1 at the last: with five levels numbered
        // from 3, number 5 gets 2 / 4 = 0.5. A lone level would divide by zero, so it takes 0.
        const int count = static_cast<int>(defs.levels.size());
        difficulty_ =
            count > 1 ? static_cast<float>(number - defs.firstPiece) / static_cast<float>(count - 1) : 0;
    }

    Json build(const std::vector<std::string>& sections) {
        z_ = -4;
        island("Start", 16, islandWidth());
        guide_.push_back(vec(Vec3{0, kBallLift, 5}));
        guideFrom_ = 6;
        for (const std::string& kind : sections) section(kind);
        finishIsland();
        return assemble();
    }

private:
    float islandWidth() const {
        return engine::lerp(defs_.islandWidth.min, defs_.islandWidth.max, difficulty_);
    }
    float boardWidth() const { return engine::lerp(defs_.boardWidth.min, defs_.boardWidth.max, difficulty_); }
    // One counter serves all the part names and the island props, so two parts never get the same
    // number even when their base names match.
    std::string next(const std::string& what) { return what + std::to_string(parts_++); }

    void section(const std::string& kind) {
        if (kind == "island") return island("Island", rng_.range(10.0f, 14.0f), islandWidth());
        if (kind == "board") return board(rng_.range(14.0f, 22.0f), boardWidth());
        if (kind == "turn") return turn();
        if (kind == "gap") return gap();
        if (kind == "narrow") return narrow();
        if (kind == "rails") return rails();
        if (kind == "hazard") return hazard();
    }

    // The guide along the centre from (x_, z_) to `to`, at the floor height `y`.
    void guideTo(float toX, float toZ, float y) {
        const float length = std::hypot(toX - x_, toZ - z_);
        // Truncation makes the spacing at least kGuideStep once the stretch is that long: 15 units
        // give 7 steps of about 2.14. Shorter stretches still get one step, which is their end
        // point. Counting starts at 1 because the start is where the section before ended.
        const int steps = std::max(1, static_cast<int>(length / kGuideStep));
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            const Vec3 p{engine::lerp(x_, toX, t), y + kBallLift, engine::lerp(z_, toZ, t)};
            if (p.z > guideFrom_) guide_.push_back(vec(p));
        }
    }

    Json floor(const std::string& name, Vec3 centre, Vec3 size, float yaw, const std::string& colour) {
        Json f = solidBox(name, "Collision_path", centre, Vec3{0, yaw, 0}, size, colour);
        return f;
    }

    void island(const std::string& name, float length, float width) {
        // The box is 4 high and centred 2 below the cursor, so its top is exactly at y_, the
        // height the rest of the course is measured from.
        const Vec3 centre{x_, y_ - 2, z_ + length * 0.5f};
        Json sand = floor(next(name), centre, Vec3{width, 4, length}, 0, theme_.colour("sand"));
        sand["components"][0]["specular"] = 0.1;
        addChild(course_, std::move(sand));
        addChild(decor_, shoal(theme_, next("Shoal"), Vec3{x_, seaY_ - 1.4f, centre.z},
                               engine::Vec2{width + 7, length + 7}));
        const int palms = rng_.range(1, 3);
        for (int i = 0; i < palms; ++i) {
            const float side = rng_.value() < 0.5f ? -1.0f : 1.0f;
            // Feet stand 1.4 to 2.6 outside the sand's edge, in the water and clear of the path.
            // The drawn side also sets the sign of the lean, which the prop uses for its turn.
            const Vec3 foot{x_ + side * (width * 0.5f + rng_.range(1.4f, 2.6f)), seaY_ + 0.2f,
                            z_ + rng_.range(1.0f, length - 1.0f)};
            const float lean = side * rng_.range(6.0f, 14.0f);
            addChild(decor_, islandProp(theme_, parts_++, foot, lean, rng_.range(4.0f, 6.0f)));
        }
        // The guide is drawn from the cursor to the far edge, so this has to come before z_ moves.
        guideTo(x_, z_ + length, y_);
        z_ += length;
    }

    void board(float length, float width) {
        const Vec3 centre{x_, y_ - 0.175f, z_ + length * 0.5f};
        addChild(course_, floor(next("Board"), centre, Vec3{width, 0.35f, length}, 0, theme_.colour("wood")));
        planks(length, width);
        // Post tops reach 0.05 into the deck, whose underside is 0.35 below y_, so they meet it
        // without showing through. A deck of length 8 gets pairs at 1 and 5.
        for (float s = 1; s < length; s += 4)
            for (const float side : {-1.0f, 1.0f})
                addChild(decor_, post(theme_, next("Post"),
                                      Vec3{x_ + side * (width * 0.5f - 0.1f), y_ - 0.3f, z_ + s}, seaY_));
        addChild(decor_, buoy(theme_, next("Buoy"),
                              Vec3{x_ + (width * 0.5f + 1.5f) * (rng_.value() < 0.5f ? -1.0f : 1.0f),
                                   seaY_ + 0.1f, z_ + length * 0.5f}));
        coinLine(z_ + length * 0.25f, z_ + length * 0.75f);
        guideTo(x_, z_ + length, y_);
        z_ += length;
    }

    // The deck's rows of planks in the theme's pattern, thin boards on the board's top: bands of
    // the board's own colour are the board showing through. Whole rows only, so that the planks
    // of a piece share one mesh for each band width.
    void planks(float length, float width) {
        const std::string& wood = theme_.colour("wood");
        int row = 0;
        // A deck of length 8 takes five rows, ending at 7.5, and its last 0.5 stays bare.
        for (float from = 0; from + kPlankRow <= length; from += kPlankRow, ++row)
            for (const levelgen::TileBand& band : levelgen::tileBands(
                     theme_.planks, width, row, wood, theme_.colour("plank"), theme_.colour("plankMiddle"))) {
                if (band.colour == wood) continue;
                // The plank is 0.01 thick and centred 0.005 above the deck, so it lies flush on
                // it. It is only a renderer in the decor, so the ball still rolls on the board's
                // box. The 0.06 taken off each side length leaves seams between neighbours.
                Json plank = node("Plank" + std::to_string(planks_++),
                                  Vec3{x_ + band.centre, y_ + 0.005f, z_ + from + kPlankRow * 0.5f});
                Json renderer =
                    levelgen::cubeRenderer(Vec3{band.width - 0.06f, 0.01f, kPlankRow - 0.06f}, band.colour);
                renderer["castShadows"] = false;
                levelgen::addComponent(plank, std::move(renderer));
                addChild(decor_, std::move(plank));
            }
    }

    void coinLine(float fromZ, float toZ) {
        // Both ends count, with a coin every 2.5: a board of length 14 runs from 3.5 to 10.5 and
        // gets coins at 3.5, 6 and 8.5.
        for (float z = fromZ; z <= toZ; z += 2.5f)
            addChild(pickups_, placed("Props/GoldCoin", next("Coin"), Vec3{x_, y_ + 0.9f, z}));
    }

    // A diagonal boardwalk shifting the course sideways, with square landings at both ends.
    void turn() {
        const float width = boardWidth();
        const float length = rng_.range(14.0f, 20.0f);
        const float shift = rng_.range(5.0f, 9.0f) * (rng_.value() < 0.5f ? -1.0f : 1.0f);
        // The clamp keeps repeated turns from wandering off sideways. Near the limit the shift
        // shrinks: from x_ = 20 a shift of 7 ends at 22, only 2 across.
        const float toX = std::clamp(x_ + shift, -22.0f, 22.0f);
        // The deck is as long as the diagonal and turned from +z towards +x: 8 across over a
        // length of 15 gives a run of 17 and a yaw of about 28 degrees. The square landings fill
        // the corners that its slanted ends leave open.
        const float run = std::hypot(toX - x_, length);
        const float yaw = std::atan2(toX - x_, length) * engine::kRad2Deg;
        for (const Vec3 landing : {Vec3{x_, 0, z_ + width * 0.5f}, Vec3{toX, 0, z_ + length - width * 0.5f}})
            addChild(course_, floor(next("Landing"), Vec3{landing.x, y_ - 0.175f, landing.z},
                                    Vec3{width, 0.35f, width}, 0, theme_.colour("wood")));
        addChild(course_, floor(next("Turn"), Vec3{(x_ + toX) * 0.5f, y_ - 0.175f, z_ + length * 0.5f},
                                Vec3{width, 0.35f, run}, yaw, theme_.colour("wood")));
        guideTo(toX, z_ + length, y_);
        x_ = toX;
        z_ += length;
    }

    // Two boardwalks with open water between; the far one a little lower, so the ball lands on it.
    void gap() {
        const float width = boardWidth();
        board(8, width);
        // The jump widens with difficulty. The drop stays in y_, so everything after it is 0.4
        // lower too, and several gaps add up.
        const float across = engine::lerp(1.4f, 2.2f, difficulty_);
        z_ += across;
        y_ -= 0.4f;
        board(8, width);
    }

    void wall(Vec3 from, Vec3 to, const std::string& colour) {
        const Vec3 d = to - from;
        const float length = std::hypot(d.x, d.z);
        const float yaw = std::atan2(d.x, d.z) * engine::kRad2Deg;
        // The end points are on the floor, so the centre is raised by half the height. The extra
        // 0.4 of length carries the wall 0.2 past each end, which closes the joints where funnel
        // and passage walls meet at an angle.
        const Vec3 centre = (from + to) * 0.5f + Vec3{0, kWallHeight * 0.5f, 0};
        Json w = solidBox(next("Wall"), "Collision_wall", centre, Vec3{0, yaw, 0},
                          Vec3{0.4f, kWallHeight, length + 0.4f}, colour);
        addChild(course_, std::move(w));
    }

    void formChanger(float z, int ballType, const char* form) {
        Json changer = placed("Props/BallConversion", next("Changer"), Vec3{x_, y_, z});
        changer["fields"] = Json{{"BallConversion", Json{{"ballType", ballType}, {"speed", 2}}}};
        addChild(resetRoot_, std::move(changer));
        // The change is also recorded for the meta, in the order the changers are placed.
        forms_.push_back(Json{{"position", vec(Vec3{x_, y_, z})}, {"form", form}});
    }

    void checkpoint(float z) {
        addChild(otherRoot_, placed("Props/Resurgence", next("Checkpoint"), Vec3{x_, y_, z}));
    }

    // An island walled across but for a slot only the small ball slips through, with a funnel
    // leading into it: small changer, funnel and slot, checkpoint, normal changer.
    void narrow() {
        const float width = std::max(6.0f, islandWidth() - 1);
        // island() moves z_ to its far edge, so the near edge is kept to place the rest from.
        const float z0 = z_;
        island("Narrow", 22, width);
        formChanger(z0 + 4, 1, "smallBall");
        // Walls are 0.4 thick, so their centre line lies 0.2 outside the slot's edge: 0.475 + 0.2
        // = 0.675 from the middle leaves exactly 0.95 between the inner faces.
        const float half = width * 0.5f, slot = kSlotWidth * 0.5f + 0.2f;
        for (const float side : {-1.0f, 1.0f}) {
            wall(Vec3{x_ + side * (half - 0.2f), y_, z0 + 8.5f}, Vec3{x_ + side * slot, y_, z0 + 12},
                 theme_.colour("coral"));
            wall(Vec3{x_ + side * slot, y_, z0 + 12.2f}, Vec3{x_ + side * slot, y_, z0 + 13.4f},
                 theme_.colour("coral"));
        }
        checkpoint(z0 + 15.5f);
        formChanger(z0 + 19, 0, "normalBall");
    }

    // A rail track over the water that only the big ball rides: big changer and a funnel onto
    // the track on one island, the track, then a checkpoint and a normal changer on the next.
    void rails() {
        const float width = islandWidth();
        const float z0 = z_;
        island("RailStart", 11, width);
        formChanger(z0 + 3.5f, 2, "bigBall");
        // Rails reach 0.91 from the middle. Walls centred at 1.16 have their inner faces at 0.96,
        // so they clear the rails by 0.05.
        const float throat = kRailGap * 0.5f + kRailWidth + 0.25f;
        for (const float side : {-1.0f, 1.0f}) {
            wall(Vec3{x_ + side * (width * 0.5f - 0.2f), y_, z0 + 6}, Vec3{x_ + side * throat, y_, z0 + 9},
                 theme_.colour("rock"));
            wall(Vec3{x_ + side * throat, y_, z0 + 9.2f}, Vec3{x_ + side * throat, y_, z0 + 10.6f},
                 theme_.colour("rock"));
        }
        const float span = engine::lerp(8.0f, 16.0f, difficulty_);
        // Rails start 2 before the first island's end and run 1.5 onto the next, so the ball is
        // carried by both at each shore.
        const float from = z0 + 9, to = z0 + 11 + span + 1.5f;
        for (const float side : {-1.0f, 1.0f}) {
            const float rx = x_ + side * (kRailGap + kRailWidth) * 0.5f;
            addChild(course_, floor(next("Rail"), Vec3{rx, y_ + kRailHeight * 0.5f, (from + to) * 0.5f},
                                    Vec3{kRailWidth, kRailHeight, to - from}, 0, theme_.colour("rail")));
            // Posts stand only over the open water, with their tops at the rails' underside: a
            // span of 8 gets three under each rail.
            for (float z = z0 + 12; z < z0 + 11 + span; z += 3)
                addChild(decor_, post(theme_, next("RailPost"), Vec3{rx, y_, z}, seaY_));
        }
        // Skips the open water, so the next island starts where the span ends.
        z_ += span;
        const float z1 = z_;
        island("RailEnd", 12, width);
        checkpoint(z1 + 4);
        formChanger(z1 + 8.5f, 0, "normalBall");
    }

    // An island with a sky hazard in the middle and a checkpoint before it.
    void hazard() {
        const float width = engine::lerp(6.5f, 5.0f, difficulty_);
        const float z0 = z_;
        std::vector<const levelgen::HazardProp*> fits;
        // Only props whose lane range takes this width and whose cluster is 0 are candidates. The
        // island narrows from 6.5 to 5 as difficulty rises, so the choice can differ between
        // levels.
        for (const auto& p : defs_.hazards)
            if (width >= p.lane.min && width <= p.lane.max && p.cluster == 0) fits.push_back(&p);
        island("HazardIsland", 18, width);
        checkpoint(z0 + 2.5f);
        // With no candidate the island and its checkpoint stay as a plain stretch, and no hazard
        // is recorded.
        if (fits.empty()) return;
        const levelgen::HazardProp& prop =
            *fits[static_cast<std::size_t>(rng_.range(0, static_cast<int>(fits.size())))];
        const Vec3 at{x_, y_, z0 + 10};
        Json slot = node("HazardSlot" + std::to_string(slotCount_++), at);
        addChild(slot, levelgen::mountProp(prop, width, difficulty_, rng_));
        addChild(slots_, std::move(slot));
        // Positions are in the piece's frame, as in the guide. The half depth adds a margin of 1
        // to half the prop's extent: an extent of 4 gives 3.
        hazards_.push_back(Json{{"prop", prop.name},
                                {"position", vec(at)},
                                {"along", at.z},
                                {"halfDepth", prop.along * 0.5f + 1.0f},
                                {"width", width},
                                {"lethal", prop.lethal}});
    }

    void finishIsland() {
        const float z0 = z_;
        island("Finish", 14, 12);
        addChild(pointRoot_, finish(theme_, Vec3{x_, y_, z0 + 7}));
        finishAt_ = Vec3{x_, y_, z0 + 7};
    }

    Json assemble() {
        Json piece = node("Water_Level" + std::to_string(number_), defs_.origin);
        // The length is the finish's z, measured from the piece's origin and not from the start
        // island's edge at -4.
        piece["meta"] =
            Json{{"guide", guide_},          {"forms", forms_},           {"hazards", hazards_},
                 {"finish", vec(finishAt_)}, {"difficulty", difficulty_}, {"length", finishAt_.z}};
        for (Json* part : {&course_, &pointRoot_, &resetRoot_, &otherRoot_, &slots_, &pickups_, &decor_})
            addChild(piece, std::move(*part));
        return piece;
    }

    const WaterDefinitions& defs_;
    int number_;
    engine::Random rng_;
    const WaterTheme& theme_;
    float seaY_;
    float difficulty_ = 0;
    // The cursor, in the piece's frame: where the next section begins.
    float x_ = 0, y_ = 0, z_ = 0;
    float guideFrom_ = 0;
    int parts_ = 0;
    int planks_ = 0;  // numbered apart, so that the parts' names do not depend on the theme
    int slotCount_ = 0;
    Vec3 finishAt_{0};
    Json guide_ = Json::array(), forms_ = Json::array(), hazards_ = Json::array();
    Json course_ = node("Course", Vec3{0}), pointRoot_ = node("PointRoot", Vec3{0}),
         resetRoot_ = node("ResetRoot", Vec3{0}), otherRoot_ = node("OtherRoot", Vec3{0}),
         slots_ = node("Slots", Vec3{0}), pickups_ = node("Pickups", Vec3{0}),
         decor_ = node("Decor", Vec3{0});
};

}  // namespace

Json buildWaterPiece(const WaterDefinitions& defs, int number) {
    // A number below the first wraps to a huge index, so at() throws for it just as it does for
    // one past the end. With a first number of 5, number 7 reads index 2.
    const auto index = static_cast<std::size_t>(number - defs.firstPiece);
    return PieceBuilder(defs, number).build(defs.levels.at(index));
}

// Uses the same call as a single build, so a piece comes out alike alone or in the batch. No
// levels give an empty list.
std::vector<Json> buildWaterPieces(const WaterDefinitions& defs) {
    std::vector<Json> pieces;
    for (std::size_t i = 0; i < defs.levels.size(); ++i)
        pieces.push_back(buildWaterPiece(defs, defs.firstPiece + static_cast<int>(i)));
    return pieces;
}

}  // namespace watergen
