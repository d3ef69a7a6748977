// The mecha traps and the giant mecha of the sky root (its real template, animator and attack
// clip): which attack a trap calls, when the mecha is ready, where each attack puts it and what
// it shows and plays.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/base/random.h"
#include "engine/scene/node.h"
#include "engine/scene/resources.h"
#include "game/core/EventName.h"
#include "game/props/Mecha.h"
#include "tests/engine/audio/test_wav.h"
#include "tests/game/props/prop_scene.h"

using namespace game;
using engine::Vec3;
using game::test::caseName;
using game::test::PropScene;

namespace {

// The sky root's mecha with its sounds, ready 4 s after its placing move; a trap node T on the
// floor ahead (its forward along the course).
struct MechaScene {
    // The asset root must be registered before the template is instantiated by name. The ball is
    // handed to the mecha by hand and put 10 m short of the trap at z = 40. The mecha is not ready
    // yet when the constructor ends; a test calls makeReady or starts the move itself.
    explicit MechaScene(const std::string& name) : s(name) {
        for (const char* clip : {"Kan", "jiguan"})
            testwav::writeWav(s.dir / "assets/Audio" / (std::string(clip) + ".wav"));
        s.scene.resources().addRoot(std::filesystem::path(ALTRIX_SOURCE_DIR) / "assets");
        root = s.scene.instantiate(std::string("GameRoot"));
        // Only the set pieces serve here: the kill volume and the course ball go far away.
        root->find("DeadCollider")->setPosition({0, -5000, 0});
        // This removes the template's own ball from the scene of action, which leaves s.ball() as
        // the one the tests steer.
        root->find("PlayerRoot")->setPosition({0, 5000, 0});
        mechaNode = root->find("Gaoda")->child(0);
        mecha = mechaNode->getComponent<AnimEvent>();
        trap = &s.scene.createNode("Trap");
        trap->setPositionAndRotation({0, 0, 40}, engine::lookRotation({0, 0, 1}));
        mecha->Ball = engine::NodeRef(&s.ball());
        s.putBall({0, 0.55f, 30});
    }
    // The placing move takes 1 s and the wait after it 3 s; the extra 0.05 s lets the frame that
    // crosses the 4 s mark run.
    void makeReady() {
        mecha->StartInFo({30, 3, 20});
        s.run(4.05);
    }
    // Sends what a trap sends on entry, an event with the trap's node as its value, without moving
    // the ball. The ball's place therefore stays free for the sound checks.
    void attack(const char* event) { EventMgr::Instance().Emit(event, engine::NodeRef(trap)); }
    // Reads as false while the mecha has no animator, so a true result proves both the animator
    // and its flag.
    bool attackPose() const { return mecha->animator && mecha->animator->getBool("IsAttack"); }

    // The scene owns the nodes and components that the pointers below refer to, so they are valid
    // only as long as this member. It also stands first because the constructor's body builds
    // everything through it.
    PropScene s;
    engine::Node* root = nullptr;
    engine::Node* mechaNode = nullptr;
    AnimEvent* mecha = nullptr;
    engine::Node* trap = nullptr;
};

TEST(MechaTrap, ShowsItsAlarmWhileTheBallIsInsideAndCallsEitherAttackAtEvenOdds) {
    // A fixed seed makes the draws, and so the two counts, the same on each run.
    engine::Random::shared().seed(3);
    PropScene s(caseName());
    s.scene.resources().addRoot(std::filesystem::path(ALTRIX_SOURCE_DIR) / "assets");
    engine::Node* trap = s.scene.instantiate(std::string("Props/Mecha"));
    ASSERT_NE(trap, nullptr);
    auto* calm = trap->find("Calm");
    auto* alarm = trap->find("Alarm");
    EXPECT_TRUE(calm->activeSelf());
    EXPECT_FALSE(alarm->activeSelf());

    struct Calls {
        int blade = 0, gun = 0;
        bool namedTheTrap = true;
        const engine::Node* trap = nullptr;
        void onBlade(const std::string&, const engine::Value& v) { ++blade, check(v); }
        void onGun(const std::string&, const engine::Value& v) { ++gun, check(v); }
        void check(const engine::Value& v) {
            const auto* n = std::get_if<engine::NodeRef>(&v);
            // Once false the flag stays false, so a single call with a wrong value or another node
            // is still seen after all 60 entries.
            namedTheTrap = namedTheTrap && n && n->get() == trap;
        }
    } calls;
    calls.trap = trap;
    // The event manager is a singleton that outlives this test, while calls lives on the stack, so
    // both listeners have to be removed before the end. Only EXPECT checks stand in between, as an
    // ASSERT would return early and leave them registered.
    EventMgr::Instance().AddListener(EventName::MoveAttack_Dao, event_handler(&calls, &Calls::onBlade));
    EventMgr::Instance().AddListener(EventName::MoveAttack_JiGuan, event_handler(&calls, &Calls::onGun));
    // Each round is one entry and one exit, which gives 60 calls. At even odds each attack is
    // expected 30 times with a standard deviation of about 3.9, so the lower bound of 15 leaves
    // room for chance but catches a lopsided choice.
    for (int i = 0; i < 60; ++i) {
        s.putBall({0, 1, 0});
        s.run(0.05);
        EXPECT_FALSE(calm->activeSelf());
        EXPECT_TRUE(alarm->activeSelf());
        s.putBall({0, 1, 30});
        s.run(0.05);
        EXPECT_TRUE(calm->activeSelf());
        EXPECT_FALSE(alarm->activeSelf());
    }
    EventMgr::Instance().RemoveListener(EventName::MoveAttack_Dao, event_handler(&calls, &Calls::onBlade));
    EventMgr::Instance().RemoveListener(EventName::MoveAttack_JiGuan, event_handler(&calls, &Calls::onGun));
    EXPECT_EQ(calls.blade + calls.gun, 60) << "one call per entry";
    EXPECT_GT(calls.blade, 15);
    EXPECT_GT(calls.gun, 15);
    EXPECT_TRUE(calls.namedTheTrap);
}

TEST(GiantMecha, IsReadyThreeSecondsAfterItsPlacingMoveAndDropsCallsUntilThen) {
    MechaScene m(caseName());
    ASSERT_NE(m.mecha, nullptr);
    EXPECT_FALSE(m.mecha->Dao->activeSelf());
    EXPECT_FALSE(m.mecha->JiGuan->activeSelf());
    m.mecha->StartInFo({30, 3, 20});
    m.s.run(1.02);
    EXPECT_LT(glm::distance(m.mechaNode->position(), Vec3{30, 3, 20}), 0.01f) << "placed in 1 s";
    // This brings the clock to 2.92 s, after the move but before the 4 s mark, so the call below
    // comes while the mecha is still waiting.
    m.s.run(1.9);
    const Vec3 waiting = m.mechaNode->position();
    m.attack(EventName::MoveAttack_Dao);
    m.s.run(0.5);
    // The comparison is exact: at 3.42 s the mecha must not have moved at all. A queued call would
    // show later, so the next run goes on to 4.12 s, where the mecha must be ready.
    EXPECT_EQ(m.mechaNode->position(), waiting) << "an early call is dropped, not queued";
    m.s.run(0.7);
    EXPECT_TRUE(m.mecha->IsOver);
    // Roaming: 3 m above the ball, within 100 m of it, facing where it goes.
    m.s.run(3);
    const Vec3 offset = m.mechaNode->position() - m.s.ball().position();
    EXPECT_LE(std::abs(offset.x), 100.5f);
    EXPECT_LE(std::abs(offset.z), 100.5f);
    EXPECT_NEAR(offset.y, 3, 0.5f);
}

TEST(GiantMecha, BladeAttackJumpsBesideTheTrapWindsUpAndStrikesThroughItsClip) {
    engine::Random::shared().seed(8);
    MechaScene m(caseName());
    m.makeReady();
    // Set by hand so that the sound check further down does not depend on where the ball is
    // relative to the mecha's trigger.
    m.mecha->IsPlayAud = true;
    m.attack(EventName::MoveAttack_Dao);
    EXPECT_FALSE(m.mecha->IsOver);
    m.s.run(0.12);
    const Vec3 beside = m.mechaNode->position() - m.trap->position();
    // The side may be either one, so the distance is taken without its sign; beside keeps the sign
    // for the facing check.
    EXPECT_NEAR(std::abs(beside.x), 2.5f, 0.01f) << "2.5 m to one side of the trap";
    EXPECT_NEAR(beside.z, 0, 0.01f);
    // A second trap entered meanwhile is ignored.
    m.attack(EventName::MoveAttack_JiGuan);
    // The clock is now 0.62 s after the call, within the wind-up. The next run takes it to 1.17 s,
    // where the blade, the pose and the sound must all have started.
    m.s.run(0.5);
    EXPECT_FALSE(m.mecha->Dao->activeSelf()) << "the wind-up turn shows nothing yet";
    EXPECT_FALSE(m.mecha->JiGuan->activeSelf());
    m.s.run(0.55);
    EXPECT_TRUE(m.mecha->Dao->activeSelf());
    EXPECT_TRUE(m.attackPose());
    EXPECT_EQ(m.s.plays("Kan"), 1);
    const Vec3 facing = m.mechaNode->forward();
    // From x = 2.5 the expected direction is (-2.5, -0.3, 0), about 6.8 degrees below level. A dot
    // product of 0.999 allows about 2.6 degrees, so a mecha that only turned level would fail.
    EXPECT_GT(glm::dot(facing, glm::normalize(Vec3{-beside.x, -0.3f, 0})), 0.999f)
        << "turned toward the trap, just below its floor";

    // The clip's blow: the slash effects play and the attack pose ends.
    auto* slash = m.mecha->dao1->getComponent<engine::ParticleSystem>();
    while (m.attackPose() && m.s.now() < 9) m.s.run(0.02);
    // The loop ends either with the pose or at 9 s of scene time, which keeps a clip that never
    // ends from hanging the test. This check tells the two apart.
    EXPECT_FALSE(m.attackPose());
    EXPECT_TRUE(slash->isPlaying());
    EXPECT_GT(slash->particleCount(), 0);
    // Ready again 3 s after the attack, the blade put away.
    m.s.run(1.6);
    // The blade must still be out 1.6 s after the pose ended; at 3.1 s it is put away and the
    // mecha is ready.
    EXPECT_TRUE(m.mecha->Dao->activeSelf());
    m.s.run(1.5);
    EXPECT_TRUE(m.mecha->IsOver);
    EXPECT_FALSE(m.mecha->Dao->activeSelf());
}

TEST(GiantMecha, GunAttackHoversAheadOfTheTrapAndAimsItsBeamAtIt) {
    MechaScene m(caseName());
    m.makeReady();
    m.attack(EventName::MoveAttack_JiGuan);
    m.s.run(0.12);
    // The trap stands at (0, 0, 40), so the hover point is (0, 1, 48), farther along the course
    // than the trap.
    EXPECT_LT(glm::distance(m.mechaNode->position(), m.trap->position() + Vec3{0, 1, 8}), 0.01f);
    m.s.run(1.0);
    EXPECT_TRUE(m.mecha->JiGuan->activeSelf());
    EXPECT_FALSE(m.attackPose()) << "the gun has no attack clip";
    // Unlike in the blade test, IsPlayAud is not set by hand here, so the sound also depends on
    // the trigger having seen the ball.
    EXPECT_EQ(m.s.plays("jiguan"), 1) << "the ball is inside the mecha's trigger";
    const Vec3 toTrap = glm::normalize(m.trap->position() - m.mecha->JiGuan->position());
    // The gun is aimed from its own position, not from the mecha's, so its direction is checked
    // separately from the body's.
    EXPECT_GT(glm::dot(m.mecha->JiGuan->forward(), toTrap), 0.999f);
    // From (0, 1, 48) the direction (0, -1, -7) meets the floor at z = 41, which is 1 m before the
    // trap's centre.
    EXPECT_GT(glm::dot(m.mechaNode->forward(), glm::normalize(Vec3{0, -1, -7})), 0.999f)
        << "faces back down the course, at the trap's near side";
}

TEST(GiantMecha, HearsItsAttacksOnlyWhileTheBallIsInsideItsTrigger) {
    MechaScene m(caseName());
    m.makeReady();
    // Both placements are relative to where the mecha is now, as it may have moved since it became
    // ready.
    m.s.putBall(m.mechaNode->position() + Vec3{0, 6, 0});
    m.s.run(0.05);
    EXPECT_TRUE(m.mecha->IsPlayAud);
    // The height stays the same and only z changes, so it is the distance of 120 m that takes the
    // ball out of the trigger.
    m.s.putBall(m.mechaNode->position() + Vec3{0, 6, 120});
    m.s.run(0.05);
    EXPECT_FALSE(m.mecha->IsPlayAud);
}

}  // namespace
