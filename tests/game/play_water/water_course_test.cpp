// The water controller on the real water root and generated pieces: numbering, the start pose,
// form changes, death by water with the splash, the shark and the sinking ball, respawn, the
// restart's fresh ball, the finish flight and the progress.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/anim/animator.h"
#include "engine/base/log.h"
#include "engine/scene/registry.h"
#include "game/play/CourseLinks.h"
#include "game/play/Player_Ball.h"
#include "game/play/WaterPieces.h"
#include "tests/game/play_water/water_course.h"

using namespace game;
using engine::Vec3;
using watertest::WaterCourse;

namespace {

// Leaves height out, since the splash stays at the surface while the ball goes under it.
float horizontal(Vec3 a, Vec3 b) {
    return glm::length(engine::Vec2{a.x - b.x, a.z - b.z});
}

struct Progress {
    std::vector<float> values;
    void on(const std::string&, const engine::Value& v) {
        // Values of another type are dropped without a failure, so a test must check that the list
        // is not empty before it reads the last entry.
        if (const auto* f = std::get_if<float>(&v)) values.push_back(*f);
    }
};

}  // namespace

TEST(WaterPieceNumbers, TheCourseUsesPiecesTwoToSixteenAndWraps) {
    // The expected piece is 2 plus (counter - 1) modulo 15, with the remainder kept non-negative.
    // Counter 31 gives 30 mod 15 = 0, so piece 2; counter 0 gives -1, which wraps to 14, so piece
    // 16.
    const std::pair<int, int> cases[] = {{1, 2},   {14, 15}, {15, 16}, {16, 2},
                                         {30, 16}, {31, 2},  {0, 16},  {-1, 15}};
    for (const auto& [gamePass, piece] : cases)
        EXPECT_EQ(WaterPieces::piece(gamePass, 15), piece) << gamePass;
}

TEST_F(WaterCourse, BuildsTheCountersPieceWithANormalBallAtTheStartPose) {
    boot({"GamePass_Water=16"});
    Game_Scene_Water& w = water();
    ASSERT_TRUE(w._curLevel);
    EXPECT_EQ(w._curLevel->name(), "Water_Level2(Clone)") << "counter 16 wraps to the first piece";
    EXPECT_EQ(w._curLevel->parent(), w._levelRoot.get());
    const engine::Node& start = *w._startObj;
    // The start pose lies 5 units along the start node's own forward and 0.55 up, which is the
    // normal ball's radius, so a ball there rests on the start node's level.
    EXPECT_LT(glm::distance(w._ballStartPos, start.position() + start.forward() * 5.0f + Vec3{0, 0.55f, 0}),
              1e-4f);
    // Looser than the check above, because physics has already run on the ball for the frames
    // since it was placed.
    EXPECT_LT(glm::distance(ball().position(), w._ballStartPos), 0.05f);
    EXPECT_EQ(w._endObj.get(), w._curLevel->find("PointRoot/GameWin"));
    EXPECT_FLOAT_EQ(body().mass(), 200);
    EXPECT_FLOAT_EQ(radius(), 0.55f);
    EXPECT_NE(scene().find("UIPanel/TipsMaxPassUIPanel(Clone)"), nullptr)
        << "the main screen at counter 16 hands over to the all-water-levels notice";
    EXPECT_TRUE(GameRoot_Taye::Is(GameName::Marivo));
}

// The stages build on each other: the form gained first must survive the death and the respawn,
// and only the restart at the end may clear it.
TEST_F(WaterCourse, AFormChangerChangesTheBallAndADeathInTheWaterKeepsTheFormUntilARestart) {
    boot({"GamePass_Water=3"});
    startLevel();
    const auto changers = formChangers();
    const auto big =
        std::find_if(changers.begin(), changers.end(), [](const auto& c) { return c.first == "bigBall"; });
    ASSERT_NE(big, changers.end()) << "the third water level has a rail track";
    putBall(big->second + Vec3{0, 0.55f, -1.5f});
    seconds(2);
    EXPECT_FLOAT_EQ(body().mass(), 250);
    EXPECT_FLOAT_EQ(radius(), 0.75f);
    ASSERT_TRUE(water()._followBall);
    // The model's scale is a number of its own and not the ratio of the radii, which would be 0.75
    // / 0.55, about 1.36.
    EXPECT_NEAR(water()._followBall->localScale().x, 1.3f, 1e-4f);
    EXPECT_TRUE(Common::isGame) << "the ball is back in play after its form change";
    EXPECT_FALSE(body().isKinematic());

    // Off the course over the open sea: the ball falls onto the kill volume under the surface.
    engine::Node* shark = scene().find("GameRoot_Water(Clone)/SharkRoot")->child(0);
    auto* patrol = shark->getComponent<SharkLink>();
    putBall(ball().position() + Vec3{40, 0, 0});
    engine::HeadlessLimits limits;
    // At most 3 seconds of falling. The run stops on the frame that ends play, so the waits below
    // are counted from the death and not from the teleport.
    limits.frames = 180;
    limits.until = [] { return !Common::isGame; };
    engine::runHeadless(scene(), kFrame, limits);
    ASSERT_FALSE(Common::isGame) << "the fall ended the run; the ball is at " << ball().position().x << ", "
                                 << ball().position().y << ", " << ball().position().z;
    const engine::Node& splash = *water().Water_Effect;
    EXPECT_TRUE(splash.activeSelf());
    EXPECT_LT(horizontal(splash.position(), ball().position()), 0.6f)
        << "the splash is where the ball went under";
    // The splash takes its height from the shark, not from the ball, which is already lower.
    EXPECT_NEAR(splash.position().y, shark->position().y, 1e-4f);
    EXPECT_FALSE(patrol->IsBool) << "the controller has the shark";
    // Taken at the moment of death, so that the sinking is measured from where the model went
    // under.
    const float modelY = water()._followBall->position().y;

    seconds(1.85);
    // It reached the splash at 1.8 s and has swum on for a few hundredths of a second since.
    EXPECT_LT(horizontal(shark->position(), splash.position()), 0.4f) << "the shark swam to the splash";
    EXPECT_TRUE(patrol->IsBool) << "and patrols again";
    EXPECT_LT(water()._followBall->position().y, modelY - 3) << "the ball sank";
    EXPECT_FALSE(Common::isGame);

    // Brings the time since the death to about 2.15 s. At 1.85 s the ball was still out of play,
    // and by now it must stand at the start again.
    seconds(0.3);
    EXPECT_EQ(PlayerPrefsMgr::Instance().Hp_water, 4) << "a life spent";
    EXPECT_FALSE(splash.activeSelf());
    EXPECT_LT(glm::distance(ball().position(), water()._ballStartPos), 0.3f);
    EXPECT_FLOAT_EQ(body().mass(), 250) << "the respawned ball keeps its form";
    EXPECT_NEAR(water()._followBall->localScale().x, 1.3f, 1e-4f);
    seconds(0.6);
    EXPECT_TRUE(Common::isGame) << "play goes on half a second after the respawn";

    EventMgr::Instance().Emit(EventName::gameRestarte);
    seconds(0.05);
    EXPECT_FLOAT_EQ(body().mass(), 200) << "a restart brings a fresh normal ball";
    EXPECT_FLOAT_EQ(radius(), 0.55f);
    EXPECT_NEAR(water()._followBall->localScale().x, 1, 1e-4f);
}

TEST_F(WaterCourse, TheFinishFliesTheCameraToItsViewpointAndOpensTheWinScreen) {
    boot({"GamePass_Water=1"});
    Progress progress;
    EventMgr::Instance().AddListener(EventName::updateGameProgress, event_handler(&progress, &Progress::on));
    startLevel();
    // Uses the start node itself and not _ballStartPos, which lies 5 units further along the
    // course and would not be the zero of the progress.
    putBall(water()._startObj->position());
    seconds(0.05);
    ASSERT_FALSE(progress.values.empty());
    EXPECT_NEAR(progress.values.back(), 0, 0.01f) << "at the start point the progress is nothing";

    engine::Node& finish = *water()._endObj;
    // Three units short along z: near enough for the progress to be almost 1, while the win itself
    // is left to the next teleport, onto the Win node.
    putBall(finish.position() + Vec3{0, 0.55f, -3});
    seconds(0.05);
    ASSERT_FALSE(progress.values.empty());
    EXPECT_GT(progress.values.back(), 0.99f) << "by the finish the progress is about all";
    putBall(finish.find("Win")->position());
    seconds(0.1);
    EXPECT_FALSE(Common::isGame);
    EXPECT_TRUE(finish.child(4)->activeSelf()) << "the celebration shows";
    EXPECT_FALSE(finish.child(0)->activeSelf());
    EXPECT_EQ(scene().find("UIPanel/GameOverUIPanel(Clone)"), nullptr) << "not before the flight ends";

    // With the 0.1 s above this makes 2.2 s since the ball was put on the trigger, enough for the
    // flight to end and the win screen to open.
    seconds(2.1);
    EXPECT_LT(glm::distance(water()._camera->position(), finish.find("CameraPoint_Win")->position()), 0.05f);
    EXPECT_LT(glm::distance(water()._followBall->position(), finish.find("BallWin")->position()), 0.05f);
    const Vec3 look = engine::normalized(finish.position() - water()._camera->position());
    // A dot product of unit vectors above 0.999 allows the view to be off by about 2.5 degrees at
    // most.
    EXPECT_GT(glm::dot(water()._camera->forward(), look), 0.999f) << "the camera looks at the finish";
    engine::Node* result = scene().find("UIPanel/GameOverUIPanel(Clone)");
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->find("GameWin")->activeSelf());
    // Names the same object and method as the registration. The handler points at a local, so it
    // has to leave the bus before the test returns.
    EventMgr::Instance().RemoveListener(EventName::updateGameProgress,
                                        event_handler(&progress, &Progress::on));
}

// A piece whose finish lacks a part of the win flight used to stop the run at the win with the
// ball out of play and no screen (no "PointRoot/GameWin"), or cut the flight without a word; now
// the missing part is named and the win screen opens all the same.
struct BrokenFinish {
    // Also ends up in the test's name and in a folder name, so it must keep to letters, digits and
    // underscores, as GoogleTest demands of parameter names.
    const char* name;
    const char* part;     // renamed in the piece, under "PointRoot"
    const char* named;    // as the line names it
    const char* trigger;  // the finish trigger's path in the broken piece
    double flight;        // seconds until the win screen
};

// GoogleTest finds this by argument lookup when it prints a parameter; without it the struct would
// be shown as raw bytes.
void PrintTo(const BrokenFinish& c, std::ostream* out) {
    *out << c.name;
}

// WaterCourse is already a GoogleTest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class WaterBrokenFinish : public WaterCourse, public ::testing::WithParamInterface<BrokenFinish> {};

// The generated piece with the node at `path` (names below the root) renamed.
void renameNode(nlohmann::ordered_json& node, std::string_view path, const std::string& name) {
    // Without a slash, find returns npos and the whole path is taken, so equal sizes below mean
    // the last name is reached. "PointRoot/GameWin/BallWin" goes down as "GameWin/BallWin" and
    // then "BallWin", which is renamed.
    const std::string_view first = path.substr(0, path.find('/'));
    for (auto& child : node["children"]) {
        if (child["name"].get<std::string>() != first) continue;
        if (first.size() == path.size())
            child["name"] = name;
        else
            renameNode(child, path.substr(first.size() + 1), name);
        // The first child with a matching name decides; later siblings of the same name are not
        // tried.
        return;
    }
    // Also reached when a node has no children. FAIL leaves only this function, so the calling
    // test is marked as failed but carries on, and the path shown is the part still unresolved.
    FAIL() << "the piece has no " << path;
}

TEST_P(WaterBrokenFinish, TheWinIsPaidAndTheMissingPartNamed) {
    const BrokenFinish& c = GetParam();
    // A folder apart from the fixture's own, which boot wipes before it starts. The process id and
    // case name keep parallel runs from sharing it.
    const auto override = std::filesystem::temp_directory_path() /
                          ("altrix-broken-finish-" + std::to_string(::getpid()) + "-" + c.name);
    std::filesystem::create_directories(override / "GameLevels/Water_Levels");
    // Counter 1 stands for piece 2, so this is the piece the boot below loads. The changed copy
    // keeps the same relative path, which lets it take the original's place.
    auto piece = nlohmann::ordered_json::parse(
        std::ifstream(ALTRIX_BINARY_DIR "/assets/GameLevels/Water_Levels/Water_Level2.json"));
    renameNode(piece, std::string("PointRoot/") + c.part, "Renamed");
    std::ofstream(override / "GameLevels/Water_Levels/Water_Level2.json") << piece.dump();

    // Starts before the boot, so a line written at any point from loading to the win is caught.
    engine::LogCapture log;
    boot({"GamePass_Water=1"}, override);
    startLevel();
    putBall(water()._curLevel->find(c.trigger)->position());
    seconds(0.1);
    EXPECT_FALSE(Common::isGame);
    // The small margin comes on top of the case's own flight time: a case with no flight must show
    // the screen within 0.2 s of the teleport, the others within 2.2 s.
    seconds(c.flight + 0.1);
    engine::Node* result = scene().find("UIPanel/GameOverUIPanel(Clone)");
    ASSERT_NE(result, nullptr) << "the win screen opens";
    EXPECT_TRUE(result->find("GameWin")->activeSelf());
    // The expected line says, in Chinese, that the finish of this piece lacks the named part and
    // that the win is settled as usual.
    EXPECT_TRUE(log.contains(std::string("GameLevels/Water_Levels/Water_Level2 的终点缺少 ") + c.named +
                             "，胜利照常结算"))
        << log.text();
    std::filesystem::remove_all(override);
}

// Renaming GameWin keeps its children, so the Win trigger still exists under the new name and can
// be hit. Without the finish or the camera point no flight is waited for; without only the ball
// point the 2 seconds still pass.
INSTANTIATE_TEST_SUITE_P(
    Parts, WaterBrokenFinish,
    ::testing::Values(BrokenFinish{"NoFinish", "GameWin", "PointRoot/GameWin", "PointRoot/Renamed/Win", 0},
                      BrokenFinish{"NoCameraPoint", "GameWin/CameraPoint_Win", "CameraPoint_Win",
                                   "PointRoot/GameWin/Win", 0},
                      BrokenFinish{"NoBallPoint", "GameWin/BallWin", "BallWin", "PointRoot/GameWin/Win", 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WaterCourse, TheSharkPatrolsItsSquareAndSurfacesNoEarlierThanTenSeconds) {
    // No level is started here, so the patrol is watched while the main screen is up.
    boot({});
    engine::Node* shark = scene().find("GameRoot_Water(Clone)/SharkRoot")->child(0);
    auto* animator = shark->child(0)->getComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    const float height = shark->localPosition().y;
    bool surfacedEarly = false, surfaced = false;
    Vec3 start = shark->localPosition();
    float travelled = 0;
    // 1100 samples of 0.05 s, three frames each, cover 55 seconds. A surfacing of 2 seconds spans
    // many samples and cannot slip between them.
    for (int i = 0; i < 55 * 20; ++i) {
        seconds(0.05);
        const bool up = animator->getBool("GetUp");
        if (up && scene().time().time < 10) surfacedEarly = true;
        surfaced = surfaced || up;
        const Vec3 at = shark->localPosition();
        // Adds up straight lines between samples, so a turn inside one can only make the sum
        // smaller than the real path.
        travelled += glm::distance(at, start);
        start = at;
        // The patrol square reaches 100 units to each side of the shark's parent node; the extra
        // 0.01 absorbs rounding.
        ASSERT_LE(std::abs(at.x), 100.01f);
        ASSERT_LE(std::abs(at.z), 100.01f);
        ASSERT_NEAR(at.y, height, 1e-4f) << "it swims at its own height";
    }
    EXPECT_FALSE(surfacedEarly);
    EXPECT_TRUE(surfaced) << "the first surfacing comes within 49 seconds and lasts 2";
    // Asks for 150 units although 55 seconds were watched, which leaves 5 seconds of slack.
    EXPECT_GT(travelled, 3.0f * 50) << "at least 3 units a second";
}
