// The authored prop templates of assets/Props: each instantiates with its behaviour and the node
// layout the behaviour reads, its killing and pushing parts carry solid colliders, and on a real
// Bullet world with the player ball's own behaviour a killing part breaks the ball while a
// pushing part only knocks it away.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/template.h"
#include "game/core/Common.h"
#include "game/core/EventMgr.h"
#include "game/core/EventName.h"
#include "game/play/Player_Ball.h"
#include "game/props/RollingProps.h"
#include "game/props/TimedHazards.h"
#include "tests/game/props/prop_scene.h"

using namespace game;
using engine::Vec3;
using game::test::caseName;
using game::test::PropScene;

namespace {

const std::filesystem::path kAssets = std::filesystem::path(ALTRIX_SOURCE_DIR) / "assets";

// Reads the folder instead of a fixed list, so a newly authored template is tested without
// touching this code. Directory order is unspecified; sorting keeps the order of failures stable.
std::vector<std::string> propTemplates() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(kAssets / "Props"))
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Depth first, each parent before its children, starting with the given node itself.
void forEachNode(engine::Node& node, const std::function<void(engine::Node&)>& fn) {
    fn(node);
    for (const auto& child : node.children()) forEachNode(*child, fn);
}

bool hasTagInSubtree(engine::Node& node, const char* tag) {
    bool found = false;
    forEachNode(node, [&](engine::Node& n) { found = found || n.compareTag(tag); });
    return found;
}

// Adds one entry per event even when the argument is not text, so the length of args is the number
// of deaths reported.
struct DeathLog {
    std::vector<std::string> args;
    void On(const std::string&, const Value& udata) {
        args.push_back(std::holds_alternative<std::string>(udata) ? std::get<std::string>(udata) : "");
    }
};

// The player ball as the game root has it: a sphere body tagged "PlayerBall" with its behaviour,
// on a floor tagged as course floor, in a level being played.
class Course : public ::testing::Test {
protected:
    void SetUp() override {
        s = std::make_unique<PropScene>(caseName());
        // The scene's own root holds only the files it generated; names under Props/ are found
        // through this one.
        s->scene.resources().addRoot(kAssets);
        engine::Node& floor = s->scene.createNode("Floor");
        floor.setTag("Collision_path");
        // A box 1 high centred at -0.5 has its top at y = 0, so the ball of radius 0.5 rests with
        // its centre at 0.5, the height the tests put it at.
        floor.setPosition({0, -0.5f, 0});
        floor.addComponent<engine::BoxCollider>().setSize({40, 1, 40});
        s->ball().getComponent<engine::Rigidbody>()->setUseGravity(true);
        s->ball().addComponent<Player_Ball>().StartInfo();
        EventMgr::Instance().AddListener(EventName::ballDie, event_handler(&deaths, &DeathLog::On));
        // This flag is static and outlives the fixture, which is why TearDown puts it back to
        // false for the tests that follow.
        Common::isGame = true;
    }
    void TearDown() override {
        Common::isGame = false;
        // Must name the same object and method as in SetUp. It comes before the scene is released
        // so that nothing raised during teardown reaches the log, and the bus is not left holding
        // a pointer into a finished fixture.
        EventMgr::Instance().RemoveListener(EventName::ballDie, event_handler(&deaths, &DeathLog::On));
        s.reset();
    }
    engine::Rigidbody& body() { return *s->ball().getComponent<engine::Rigidbody>(); }

    std::unique_ptr<PropScene> s;
    DeathLog deaths;
};

}  // namespace

TEST(PropTemplates, EachInstantiatesWithItsBehaviourAndSolidHazardParts) {
    PropScene s(caseName());
    s.scene.resources().addRoot(kAssets);
    const auto names = propTemplates();
    // Guards against a wrong or nearly empty folder, where the loop below would pass having
    // checked next to nothing.
    ASSERT_GE(names.size(), 19u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // Made anew for each template, so an error found at the end of the pass belongs to the one
        // named in the trace.
        engine::LogCapture logs;
        engine::Node* prop = s.scene.instantiate("Props/" + name);
        ASSERT_NE(prop, nullptr) << logs.text();
        // The template's own metadata says which behaviour to expect, so no table of names has to
        // be kept here.
        const auto tmpl = s.scene.resources().load<engine::Template>("Props/" + name);
        const std::string behaviour = tmpl->meta().value("prop", "");
        if (behaviour != "ResetBall") {  // the sky controller adds the checkpoint's behaviour itself
            bool found = false;
            // The behaviour may sit on any node of the prop, not just its root.
            forEachNode(*prop,
                        [&](engine::Node& n) { found = found || n.getComponent(behaviour) != nullptr; });
            EXPECT_TRUE(found) << "carries " << behaviour;
        }
        forEachNode(*prop, [&](engine::Node& n) {
            if (!n.compareTag("broken") && !n.compareTag("Collision_obstacle")) return;
            const auto* collider = n.getComponent<engine::Collider>();
            // A fatal assertion inside a lambda leaves only the lambda: the null pointer is not
            // used below, while the walk goes on to the next node and the test to the next
            // template.
            ASSERT_NE(collider, nullptr) << n.name() << " is tagged " << n.tag() << " but has no collider";
            EXPECT_FALSE(collider->isTrigger()) << n.name();
        });
        EXPECT_FALSE(logs.contains("error")) << logs.text();
    }
}

// No frame is run here, so these checks see the references and states as they stand straight after
// instantiation.
TEST(PropTemplates, HazardsFindTheChildrenTheyDrive) {
    PropScene s(caseName());
    s.scene.resources().addRoot(kAssets);
    auto make = [&](const char* name) { return s.scene.instantiate(std::string("Props/") + name); };

    engine::Node* blade = make("Blade");
    // The tag may lie anywhere at or below the turning part, so the whole subtree is searched; the
    // beam and the nails further down must carry it themselves.
    EXPECT_TRUE(hasTagInSubtree(*blade->getComponent<Blade>()->Blade_, "broken")) << "the turning saw kills";
    engine::Node* laser = make("Laser");
    EXPECT_TRUE(laser->getComponent<Laser>()->Laser_->compareTag("broken")) << "child 2 is the beam";
    engine::Node* shock = make("ElectricShock");
    const ElectricShock& field = *shock->getComponent<ElectricShock>();
    EXPECT_TRUE(field.dian->compareTag("broken"));
    EXPECT_FALSE(field.dian->activeSelf());
    EXPECT_TRUE(field.tf);
    engine::Node* nails = make("NailProp");
    EXPECT_TRUE(nails->getComponent<NailProp>()->Nail->compareTag("broken"));
    engine::Node* press = make("Hydropress");
    const Hydropress& hydro = *press->getComponent<Hydropress>();
    ASSERT_TRUE(hydro.JiaYa_1);
    EXPECT_EQ(hydro.startPos, Vec3(0, 9, 0));
    EXPECT_TRUE(hasTagInSubtree(*hydro.JiaYa_1, "broken"));
    engine::Node* spin = make("Spin");
    EXPECT_TRUE(hasTagInSubtree(*spin->getComponent<Spin>()->switchedPart, "broken"));
    engine::Node* dispenser = make("StoneQiu");
    const StoneQiu& stone = *dispenser->getComponent<StoneQiu>();
    // Fatal, because the loop below would pass without a check on an empty list.
    ASSERT_EQ(stone.qius.size(), 3u);
    for (const auto& qiu : stone.qius) {
        ASSERT_TRUE(qiu);
        EXPECT_NE(qiu->getComponent<engine::Rigidbody>(), nullptr);
        EXPECT_NE(qiu->getComponent<TieQiu>(), nullptr);
    }
    for (const char* pickup : {"GoldCoin", "Key"}) {
        engine::Node* p = make(pickup);
        EXPECT_NE(p->child(0), nullptr) << pickup << ": child 0 is the model that lifts away";
        // The collider is looked up on the pickup's root, so one placed on a child would not
        // satisfy this. It has to be a trigger for the ball to pass through rather than bounce
        // off.
        ASSERT_NE(p->getComponent<engine::Collider>(), nullptr);
        EXPECT_TRUE(p->getComponent<engine::Collider>()->isTrigger()) << pickup;
    }
}

TEST_F(Course, ASpinningSawTaggedBrokenBreaksTheBall) {
    engine::Node* blade = s->scene.instantiate("Props/Blade");
    ASSERT_NE(blade, nullptr);
    s->putBall({0, 0.5f, -5});
    // Lets the ball settle on the floor before it is sent off.
    s->run(0.3);
    body().setVelocity({0, 0, 6});
    // At 6 m/s the ball could cover 9 m in this time, well beyond the 5 m to the saw at the
    // origin, which leaves room for speed lost in rolling.
    s->run(1.5);
    // Comparing the whole list also demands a single death: a second event from the same contact
    // would fail here.
    EXPECT_EQ(deaths.args, std::vector<std::string>{"broken"});
    EXPECT_TRUE(body().isKinematic()) << "the broken ball stops";
}

TEST_F(Course, ASwingingHammerHeadKnocksTheBallAwayWithoutBreakingIt) {
    engine::Node* hammer = s->scene.instantiate("Props/Hammer");
    ASSERT_NE(hammer, nullptr);
    hammer->setPosition({0, 5, 0});  // the pivot 5 above the floor, as its placement says
    s->putBall({0, 0.5f, 0});        // where the head passes at the bottom of its swing
    s->run(2.0);
    EXPECT_TRUE(deaths.args.empty());
    // The arm rolls about z, so the head strikes along x. Either direction counts, hence the
    // absolute value.
    EXPECT_GT(std::abs(s->ball().position().x), 1.0f) << "pushed off its spot";
    // A lower bound, since the head may meet the ball more than once in two seconds.
    EXPECT_GE(s->plays("obstacle"), 1) << "the ball's obstacle knock";
}

// What swings hangs from a frame that stays upright while the arm swings through it.
TEST(PropTemplates, SwingingHazardsHangFromAFrameThatStandsStill) {
    PropScene s(caseName());
    s.scene.resources().addRoot(kAssets);
    for (const char* name : {"Hammer", "Axe"}) {
        SCOPED_TRACE(name);
        engine::Node* prop = s.scene.instantiate(std::string("Props/") + name);
        ASSERT_NE(prop, nullptr);
        prop->setPosition({0, 5, 0});
        // The frame is found beneath the node that swings, so to stand still in the world it has
        // to undo its parent's roll.
        engine::Node* frame = prop->find("Frame");
        ASSERT_NE(frame, nullptr);
        // The components run w, x, y, z, so this is the identity, no rotation at all.
        const engine::Quat upright{1, 0, 0, 0};
        std::vector<float> rolls;
        for (int step = 0; step < 10; ++step) {
            s.run(0.6);
            rolls.push_back(prop->localEulerAngles().z);
            // Uses the world rotation, not the local one. The absolute value accepts a quaternion
            // and its negative alike, and a dot of 0.9999 allows a tilt of about 1.6 degrees.
            EXPECT_GT(std::abs(glm::dot(frame->rotation(), upright)), 0.9999f)
                << "at " << s.scene.time().time;
        }
        const auto [low, high] = std::minmax_element(rolls.begin(), rolls.end());
        // Without this check a prop that never moved would pass the upright test above. The spread
        // is taken over ten samples spanning 5.4 seconds.
        EXPECT_GT(*high - *low, 20.0f) << "the arm swings through the frame";
    }
}
