/*
 * Plays the sky course frame by frame in a scene and checks how pieces, ball, camera, lives and
 * screens change together. A test builds a level, starts it, then causes a win with the space
 * shortcut or a death by moving the ball, and steps time to look at the state between the stages.
 * Two pieces normally stand at once, the current and the next; a win shifts them along by one and
 * keeps the old one until the ball's flight ends. Many checks depend on timing, so the waits are
 * chosen to fall before or after a particular change.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/base/log.h"
#include "engine/base/trace.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/ui/text.h"
#include "game/core/EventName.h"
#include "game/play/SkyPieces.h"
#include "tests/game/play/sky_course.h"

using namespace game;
using skytest::EventLog;
using skytest::SkyCourse;

namespace {

// One row of the numbering table: a level counter, and the pieces expected for it as current, as
// next, and as the one a win adds.
struct Numbering {
    int gamePass, current, next, afterWin;
};

}  // namespace

TEST(SkyPieceNumbers, WrapAfterTheLastPieceAndBelowTheFirst) {
    const Numbering cases[] = {
        {1, 1, 2, 3},     {149, 149, 150, 1}, {150, 150, 1, 2},  {151, 1, 2, 3},
        {300, 150, 1, 2}, {0, 150, 1, 2},     {-1, 149, 150, 1},
    };
    // With 150 pieces the numbers run in a ring. Counter 149 has 150 next and a win adds 1;
    // counter 151 is piece 1 again; 0 is piece 150 and -1 is piece 149.
    for (const Numbering& c : cases) {
        SCOPED_TRACE(c.gamePass);
        EXPECT_EQ(SkyPieces::current(c.gamePass, 150), c.current);
        EXPECT_EQ(SkyPieces::next(c.gamePass, 150), c.next);
        EXPECT_EQ(SkyPieces::afterWin(c.gamePass, 150), c.afterWin);
    }
    // Only counters below one are moved, by whole rounds of 150: 0 becomes 150, and -151 + 300
    // becomes 149.
    EXPECT_EQ(SkyPieces::wrapCounter(0, 150), 150);
    EXPECT_EQ(SkyPieces::wrapCounter(-151, 150), 149);
    EXPECT_EQ(SkyPieces::wrapCounter(151, 150), 151) << "counters above the piece count run on";
}

TEST_F(SkyCourse, BuildsBothPiecesWithTheBallAtTheStartPose) {
    Game_Scene& sky = build(1);
    EXPECT_EQ(pieceName(sky._curLevel), "Level1(Clone)");
    EXPECT_EQ(pieceName(sky._nextLevel), "Level2(Clone)");
    ASSERT_TRUE(sky._startObj);
    const engine::Node& start = *sky._startObj;
    const engine::Vec3 expected = start.position() + start.forward() * 5.0f + engine::Vec3(0, 0.55f, 0);
    EXPECT_TRUE(engine::approxEqual(sky._ballStartPos, expected));
    EXPECT_LT(glm::distance(ballNode().position(), expected), 0.05f);
    // The current piece's gate floor is a trigger, which does not block the ball. The next piece's
    // is still solid, and landing on it is what finishes the level.
    EXPECT_TRUE(
        sky._curLevel->find("BeGin/StartPoint/GateFloor")->getComponent<engine::BoxCollider>()->isTrigger());
    EXPECT_FALSE(
        sky._nextLevel->find("BeGin/StartPoint/GateFloor")->getComponent<engine::BoxCollider>()->isTrigger());
    // The kill volume sits 150 units below the start point.
    EXPECT_NEAR(sky._deadCollider->position().y, start.position().y - 150, 1e-3);
    EXPECT_TRUE(ball()._followBall_Son) << "the skin's spinning part is bound";

    // A second of simulation shows that the ball rests on a collider; an unsupported ball would
    // have fallen far beyond 0.05 by then.
    seconds(1);
    EXPECT_LT(glm::distance(ballNode().position(), expected), 0.05f)
        << "the course floor carries the ball at its start";
}

TEST_F(SkyCourse, PieceOneHundredFiftyIsFollowedByOneAndAWinLoadsTwo) {
    Game_Scene& sky = build(150);
    EXPECT_EQ(pieceName(sky._curLevel), "Level150(Clone)");
    EXPECT_EQ(pieceName(sky._nextLevel), "Level1(Clone)");
    EventLog log;
    log.listen(EventName::gameWin);
    startLevel();
    // The test shortcut drops the ball onto the next piece's gate floor: the finish.
    input->pressKey("space");
    // The key is held for one whole frame, so the game sees it pressed before it is released.
    frame();
    input->releaseKey("space");
    seconds(0.5f);
    EXPECT_EQ(log.count(EventName::gameWin), 1);
    EXPECT_FALSE(Common::isGame);
    // Half a second after the win the flight is still running, so the finished piece is still
    // present as _lastLevel while the other two have moved on: 150 to last, 1 to current, 2 to
    // next.
    EXPECT_EQ(pieceName(sky._lastLevel), "Level150(Clone)");
    EXPECT_EQ(pieceName(sky._curLevel), "Level1(Clone)");
    EXPECT_EQ(pieceName(sky._nextLevel), "Level2(Clone)");
    log.forget(EventName::gameWin);
}

TEST_F(SkyCourse, TheWinFlightEndsOnTheNewStartAndOpensTheResultScreen) {
    engine::trace::open(assets.dir() / "trace.jsonl");
    Game_Scene& sky = build(1);
    startLevel();
    input->pressKey("space");
    frame();
    input->releaseKey("space");
    // Long enough for the flight to end, yet early enough that the old piece's removal is left to
    // the next wait.
    seconds(1.6f);
    ASSERT_EQ(scene->find("UIPanel")->childCount(), 1u)
        << "the result screen opens when the ball has flown in";
    EXPECT_EQ(scene->find("UIPanel")->child(0)->name(), "GameOverUIPanel(Clone)");
    EXPECT_LT(glm::distance(ballNode().position(), sky._ballStartPos), 0.01f);
    EXPECT_FALSE(body().isKinematic());
    EXPECT_EQ(pieceName(sky._curLevel), "Level2(Clone)");
    seconds(0.1f);
    EXPECT_FALSE(sky._lastLevel) << "the old piece is gone once the flight has ended";

    seconds(1.6f);
    // The spin does not end by itself within this test; the WinRotate event is what stops it.
    EXPECT_TRUE(sky.BallTween.isActive()) << "the victory spin runs";
    EventMgr::Instance().Emit(EventName::WinRotate);
    EXPECT_FALSE(sky.BallTween.isActive());
    // The trace is closed before it is read back, so the lines written so far are in the file.
    engine::trace::close();

    std::ifstream trace(assets.dir() / "trace.jsonl");
    std::string line, panels;
    // Only lines containing the quoted word "panel" are kept, so the name found below must come
    // from a panel record.
    while (std::getline(trace, line))
        if (line.find("\"panel\"") != std::string::npos) panels += line;
    EXPECT_NE(panels.find("GameOverUIPanel"), std::string::npos);
}

TEST_F(SkyCourse, ThreeKeysOpenTheKeyChestInsteadOfTheResultScreen) {
    build(1);
    // The keys are set before the win, because the count decides which screen opens when the
    // flight ends: three keys bring the chest.
    PlayerPrefsMgr::Instance().GameKey = 3;
    startLevel();
    input->pressKey("space");
    frame();
    input->releaseKey("space");
    seconds(1.7f);
    ASSERT_EQ(scene->find("UIPanel")->childCount(), 1u);
    EXPECT_EQ(scene->find("UIPanel")->child(0)->name(), "OpenBoxUIPanel(Clone)");
}

TEST_F(SkyCourse, TheLastLifeRespawnsAndTheNextDeathOpensTheLoseScreen) {
    Game_Scene& sky = build(1);
    // With one life left, the first death uses it up and respawns the ball. The second finds 0
    // lives, leaves the count at 0 instead of going negative, and opens the lose screen.
    PlayerPrefsMgr::Instance().Hp = 1;
    EventLog log;
    log.listen(EventName::ballDie);
    startLevel();

    // Puts the ball 2 units above the centre of the kill volume and steps until play stops. The
    // limit of 30 frames keeps a missed contact from looping forever; the checks after the call
    // would then fail.
    const auto fallIntoTheKillVolume = [&] {
        ballNode().setPosition(sky._deadCollider->position() + engine::Vec3(0, 2, 0));
        for (int i = 0; i < 30 && Common::isGame; ++i) frame();
    };
    fallIntoTheKillVolume();
    EXPECT_EQ(log.count(EventName::ballDie), 1);
    EXPECT_EQ(PlayerPrefsMgr::Instance().Hp, 0);
    EXPECT_LT(glm::distance(ballNode().position(), sky._ballStartPos), 0.05f) << "respawned at once";
    EXPECT_EQ(scene->find("UIPanel")->childCount(), 0u);
    seconds(0.6f);
    EXPECT_TRUE(Common::isGame) << "play resumes 0.5 s after the respawn";

    fallIntoTheKillVolume();
    EXPECT_EQ(log.count(EventName::ballDie), 2);
    EXPECT_EQ(PlayerPrefsMgr::Instance().Hp, 0);
    ASSERT_EQ(scene->find("UIPanel")->childCount(), 1u);
    EXPECT_EQ(scene->find("UIPanel")->child(0)->name(), "GameOverUIPanel(Clone)");
    // After the first death play resumed within 0.6 s; a full second here shows that the lose
    // screen keeps it stopped.
    seconds(1);
    EXPECT_FALSE(Common::isGame);
    log.forget(EventName::ballDie);
}

TEST_F(SkyCourse, ABreakingHazardPullsTheCameraBackBeforeTheRespawn) {
    Game_Scene& sky = build(1);
    startLevel();
    seconds(0.6f);
    engine::Node& hazard = scene->createNode("Saw");
    // The tag marks the node as a hazard that breaks the ball, which starts the longer death
    // sequence instead of the immediate respawn of a fall.
    hazard.setTag("broken");
    hazard.addComponent<engine::BoxCollider>().setSize({2, 0.4f, 2});
    const engine::Vec3 at = sky._ballStartPos + engine::Vec3(0, 3, 20);
    hazard.setPosition(at);
    // The box is 0.4 high, so its top is 0.2 above its centre and the ball's centre starts 0.6
    // above that top, ready to drop onto it.
    ballNode().setPosition(at + engine::Vec3(0, 0.8f, 0));
    for (int i = 0; i < 30 && Common::isGame; ++i) frame();
    ASSERT_FALSE(Common::isGame);
    // The reference positions are taken in the frame of death, before the pull-back and the jolt
    // have had time to move anything.
    const engine::Vec3 diedAt = ballNode().position();
    const engine::Vec3 rigAtDeath = sky.CameraRoot->localPosition();
    EXPECT_FALSE(sky._followBall->child(0)->activeSelf()) << "the intact ball is hidden";
    EXPECT_TRUE(sky._followBall->child(1)->activeSelf()) << "the shards are shown";

    const engine::Vec3 lensAtRest = sky._camera->localPosition();
    seconds(0.15f);
    EXPECT_GT(glm::distance(sky._camera->localPosition(), lensAtRest), 0.02f) << "the lens jolts";
    // Keeps the largest distance from the place of death among the shard nodes that are drawn;
    // children without a renderer do not count.
    float spread = 0;
    for (const auto& shard : sky._followBall->child(1)->children())
        if (shard->getComponent<engine::render::MeshRenderer>())
            spread = std::max(spread, glm::distance(shard->position(), diedAt));
    EXPECT_GT(spread, 0.6f) << "the shards fly apart";
    seconds(0.35f);
    // 0.5 s after the death, two consecutive frames are compared: equal positions mean that the
    // jolt has stopped, and the check on lensAtRest that the lens came back close to where it was.
    const engine::Vec3 lensAfter = sky._camera->localPosition();
    frame();
    EXPECT_TRUE(engine::approxEqual(sky._camera->localPosition(), lensAfter)) << "the jolt has settled";
    EXPECT_LT(glm::distance(lensAfter, lensAtRest), 0.1f);

    // This brings the time since death to about 1.9 s with the ball still in place. The 0.2 s wait
    // further down passes 2.1 s, so the respawn must fall between the two.
    seconds(1.4f);
    EXPECT_LT(glm::distance(ballNode().position(), diedAt), 0.01f) << "no respawn during the pull-back";
    // The camera rig has moved 1 unit from where it stood at the death.
    EXPECT_NEAR(glm::distance(sky.CameraRoot->localPosition(), rigAtDeath), 1.0f, 0.05f);
    seconds(0.2f);
    EXPECT_LT(glm::distance(ballNode().position(), sky._ballStartPos), 0.05f);
    EXPECT_TRUE(sky._followBall->child(0)->activeSelf());
    EXPECT_EQ(PlayerPrefsMgr::Instance().Hp, 4);
}

TEST_F(SkyCourse, ACheckpointMovesTheRespawnAndARestartPutsItBack) {
    Game_Scene& sky = build(1);
    startLevel();
    seconds(0.6f);
    const engine::Vec3 startPose = sky._ballStartPos;
    // What a checkpoint does when the ball takes it.
    const engine::Node& spot = *sky._curLevel->find("ResetRoot")->child(0);
    // The respawn pose is held in these two fields, so writing them is enough to move it; the next
    // death puts the ball there.
    sky._ballStartPos = spot.position() + engine::Vec3(0, 0.6f, 0);
    sky._ballStartRot = spot.eulerAngles();

    ballNode().setPosition(sky._deadCollider->position() + engine::Vec3(0, 2, 0));
    for (int i = 0; i < 30 && Common::isGame; ++i) frame();
    EXPECT_LT(glm::distance(ballNode().position(), spot.position() + engine::Vec3(0, 0.6f, 0)), 0.05f);

    // A restart brings back the pose saved in startPose, so a checkpoint taken earlier does not
    // carry over into the new attempt.
    EventMgr::Instance().Emit(EventName::gameRestarte);
    EXPECT_TRUE(engine::approxEqual(sky._ballStartPos, startPose));
    EXPECT_LT(glm::distance(ballNode().position(), startPose), 0.05f);
    frame();
    EXPECT_EQ(pieceName(sky._curLevel), "Level1(Clone)");
    // Counted after one more frame: just the current and the next piece may remain under the level
    // root.
    EXPECT_EQ(sky._levelRoot->childCount(), 2u) << "the old current piece is replaced";
}

TEST_F(SkyCourse, LevelStartArmsTheCheckpointMarkersAndTheBarriers) {
    Game_Scene& sky = build(1);
    startLevel();
    const engine::Node& spot = *sky._curLevel->find("ResetRoot")->child(0);
    ASSERT_EQ(spot.childCount(), 1u) << "a skin marker on each checkpoint";
    EXPECT_TRUE(engine::approxEqual(spot.child(0)->localPosition(), {0, 1, 0}));
    // The barrier at the start of the current piece is switched on, the one at its end stays off.
    EXPECT_TRUE(sky._startObj->find("StartStop")->activeSelf());
    EXPECT_FALSE(sky._endObj->find("StartStop")->activeSelf());
}

TEST_F(SkyCourse, TheLevelJumpWrapsCountersBelowOneAndIgnoresText) {
    Game_Scene& sky = build(1);
    // The jump updates the label of an open HUD, so the nodes GameUIPanel/Levels/Text are built
    // under UIPanel by hand.
    engine::Node& hud = scene->createNode("GameUIPanel", scene->find("UIPanel"));
    auto& label =
        scene->createNode("Text", &scene->createNode("Levels", &hud)).addComponent<engine::ui::Text>();
    // Counter 0 wraps to 150, and the piece after 150 is 1. The wrapped number is also what is
    // stored and shown.
    sky.Skip_Pass(0);
    frame();
    EXPECT_EQ(PlayerPrefsMgr::Instance().GamePass, 150);
    EXPECT_EQ(label.text(), "150") << "the open HUD shows the new level";
    EXPECT_EQ(pieceName(sky._curLevel), "Level150(Clone)");
    EXPECT_EQ(pieceName(sky._nextLevel), "Level1(Clone)");
    EXPECT_EQ(sky._levelRoot->childCount(), 2u);

    engine::LogCapture logs;
    // Text with a trailing letter is refused as a whole; it is not read as 12, so the level stays
    // at 150.
    sky.Skip_Pass_Text("12a");
    EXPECT_TRUE(logs.contains("不是整数"));
    EXPECT_EQ(PlayerPrefsMgr::Instance().GamePass, 150);
    sky.Skip_Pass_Text("1");
    frame();
    EXPECT_EQ(PlayerPrefsMgr::Instance().GamePass, 1);
    EXPECT_EQ(pieceName(sky._curLevel), "Level1(Clone)");
}

TEST_F(SkyCourse, PreviewsTurnOnlyOutsideAPlay) {
    Game_Scene& sky = build(1);
    EventMgr::Instance().Emit(EventName::updateSkyBox, std::string(EventName::value_OpenSky));
    seconds(0.6f);
    EXPECT_TRUE(sky.isUpdateSky);
    // The yaw is read after the preview has been running for 0.6 s, so the next second measures
    // steady turning: 5 degrees. deltaAngle keeps the difference right when the angle passes 360.
    const float yaw = sky.CameraRoot->eulerAngles().y;
    seconds(1);
    EXPECT_NEAR(engine::deltaAngle(yaw, sky.CameraRoot->eulerAngles().y), 5, 0.2f);
    EventMgr::Instance().Emit(EventName::updateSkyBox, std::string(EventName::value_CloseSky));
    EXPECT_FALSE(sky.isUpdateSky);

    // The event carries the skin number, so 2 selects Ball_Skin2.
    EventMgr::Instance().Emit(EventName::updateBall, int32_t{2});
    frame();
    EXPECT_EQ(sky._followBall->name(), "Ball_Skin2(Clone)");
    // The ball's pointer to its spinning part must follow the swap; otherwise it would still refer
    // to the model that was removed.
    EXPECT_EQ(ball()._followBall_Son.get(), sky._followBall->child(0)->find("Ball"));
    EXPECT_EQ(sky.followNode()->childCount(), 1u) << "the old model is gone";
}

// Reading a large piece takes longer than a win's frame can spare, so the piece a win adds is
// read when the level starts: the win does not go to the disk for it.
TEST_F(SkyCourse, ThePieceAWinAddsIsReadWhenTheLevelStarts) {
    // Pieces 148 and 149 are made from piece 1 at their own places along z, so that a win on 148
    // makes 149 current and adds 150.
    assets.copyPiece(1, 148, {0, 0, 1000});
    assets.copyPiece(1, 149, {0, 0, 1200});
    Game_Scene& sky = build(148);
    startLevel();
    // The order is the point of the test: the file is deleted after the level starts and before
    // the win. If the win read it from disk, piece 150 could not be built.
    std::filesystem::remove(assets.dir() / "GameLevels/Sky_Levels/Level150.json");
    input->pressKey("space");
    frame();
    input->releaseKey("space");
    seconds(0.2f);
    EXPECT_EQ(pieceName(sky._curLevel), "Level149(Clone)");
    EXPECT_EQ(pieceName(sky._nextLevel), "Level150(Clone)");
}
