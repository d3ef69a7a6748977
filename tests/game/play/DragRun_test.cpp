#include <gtest/gtest.h>

#include "engine/input/script.h"
#include "game/core/EventName.h"
#include "tests/game/play/sky_course.h"

using namespace game;
using skytest::EventLog;
using skytest::SkyCourse;

// The scripted drag run that the headless game replays (`--input piece1_drag.json`): upward
// drag rolls the ball along piece 1's floor and pipe onto piece 2's gate floor.
TEST_F(SkyCourse, ScriptedDragsOnPieceOneReachTheNextGate) {
    std::string error;
    auto script = engine::InputScript::load(
        std::string(ALTRIX_SOURCE_DIR) + "/tests/game/play/piece1_drag.json", error);
    ASSERT_TRUE(script) << error;
    input->addSource(script);
    Game_Scene& sky = build(1);
    EventLog log;
    log.listen(EventName::gameWin);
    log.listen(EventName::ballDie);
    // The main screen's tap starts the level: the script taps at 2.6 s.
    while (scene->time().unscaledTime < 2.7) frame();
    startLevel();
    while (log.events.empty() && scene->time().unscaledTime < 90) frame();
    ASSERT_EQ(log.events.size(), 1u) << "the ball neither fell nor finished; it is at z = "
                                     << ballNode().position().z;
    EXPECT_EQ(log.events[0].first, EventName::gameWin);
    EXPECT_EQ(pieceName(sky._curLevel), "Level2(Clone)");
    log.forget(EventName::gameWin);
    log.forget(EventName::ballDie);
}
