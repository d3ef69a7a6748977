// Coins and keys taken by the ball on a real Bullet world: profile counts, sounds, toasts,
// "PlayerCollect" and the pickup's exit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "game/core/EventMgr.h"
#include "game/core/EventName.h"
#include "game/core/PlayerPrefsMgr.h"
#include "game/props/Pickups.h"
#include "game/ui/TipsUIPanel.h"
#include "tests/game/props/prop_scene.h"

using namespace game;
using engine::Vec3;
using game::test::angleBetween;
using game::test::caseName;
using game::test::EventLog;
using game::test::PropScene;

namespace {

constexpr Vec3 kPickupAt{0, 1, 0};
constexpr Vec3 kAwayFromThePickups{0, 1, 30};

// The collider is made a trigger before the script is placed, so the ball can pass into the pickup
// instead of bouncing off. The pickup removes itself once taken, after which the returned
// reference must not be used.
template <class T>
engine::Node& makePickup(PropScene& s, const char* name) {
    engine::Node& node = s.scene.createNode(name);
    node.setPosition(kPickupAt);
    node.addComponent<engine::SphereCollider>().setRadius(0.8f);
    node.getComponent<engine::SphereCollider>()->setIsTrigger(true);
    node.addChild("Model");
    s.place<T>(node, [](T&) {});
    return node;
}

// The toasts opened under the UI root, by their kind's style.
std::vector<int32_t> toastStyles(PropScene& s) {
    std::vector<int32_t> styles;
    // Children of other kinds are skipped. The result follows the order of the children and lets a
    // test check the number of toasts and their kind at once.
    for (const auto& child : s.scene.find("UIPanel")->children())
        if (auto* tip = child->getComponent<TipsUIPanel>()) styles.push_back(tip->type);
    return styles;
}

}  // namespace

TEST(GoldCoinPickup, SpinsUntilTakenThenAddsTenShowsItsToastAndGoes) {
    PropScene s(caseName());
    EventLog collected;
    // The listener points at a local object inside a singleton, so it has to be removed before the
    // test returns; hence the checks up to that point are all EXPECT.
    EventMgr::Instance().AddListener(EventName::PlayerCollect, event_handler(&collected, &EventLog::On));
    s.putBall(kAwayFromThePickups);
    // Starting from 40 instead of 0 shows that the coin adds to the balance: a coin that merely
    // set it to 10 would fail the check for 50.
    PlayerPrefsMgr::Instance().Money = 40;
    engine::Node& coin = makePickup<GoldCoin>(s, "GoldCoin");

    s.runTo(0.5);
    // A turn every 2 s is 180 degrees per second, so at 0.5 s the coin stands at 90 degrees.
    EXPECT_LE(angleBetween(coin.localRotation(), engine::fromEuler({0, 90, 0})), 2.0f) << "a turn every 2 s";

    s.putBall(kPickupAt);
    // The run is much shorter than the 0.15 s lift, so the checks below see the state in between:
    // money, sound and toast have already come, while the coin still exists and nothing has been
    // announced.
    s.run(0.03);
    EXPECT_EQ(PlayerPrefsMgr::Instance().Money, 50);
    EXPECT_EQ(s.plays("eatCoin"), 1);
    EXPECT_EQ(toastStyles(s), std::vector<int32_t>{2}) << "the rising \"GetCion\" toast";
    EXPECT_EQ(coin.getComponent<GoldCoin>()->target.get(), &s.ball());
    EXPECT_NEAR(glm::distance(coin.position(), kPickupAt + Vec3(0, 1, 0)), 0, 1e-4f) << "sits on the ball";
    EXPECT_TRUE(collected.args.empty()) << "announced only when the lift ends";

    s.run(0.2);
    // By now 0.23 s have passed since the entry and the lift is over. The coin is looked up by
    // name because the reference to it is no longer valid.
    EXPECT_EQ(s.scene.find("GoldCoin"), nullptr);
    EXPECT_EQ(collected.args, std::vector<std::string>{"Coin"});
    EventMgr::Instance().RemoveListener(EventName::PlayerCollect, event_handler(&collected, &EventLog::On));
}

// Regression: the ball leaving and re-entering the trigger during the 0.15 s lift counted the
// pickup again.
TEST(GoldCoinPickup, ReenteringDuringTheLiftDoesNotCountAgain) {
    for (const bool key : {false, true}) {
        PropScene s(caseName() + (key ? "key" : "coin"));
        EventLog collected;
        EventMgr::Instance().AddListener(EventName::PlayerCollect, event_handler(&collected, &EventLog::On));
        s.putBall(kAwayFromThePickups);
        // Both kinds go through the same steps, as each has to keep its own count from rising
        // twice.
        engine::Node& pickup = key ? makePickup<Key>(s, "Key") : makePickup<GoldCoin>(s, "GoldCoin");
        s.run(0.1);
        s.putBall(kPickupAt);
        s.run(0.03);
        s.putBall(kAwayFromThePickups);
        s.run(0.03);
        // The pickup moves with the ball once taken, so the ball is sent to where the pickup is
        // now, not to kPickupAt. This happens 0.06 s after the first entry, still within the lift,
        // so the pickup exists and can be touched again.
        s.putBall(pickup.position());
        s.run(0.2);
        PlayerPrefsMgr& profile = PlayerPrefsMgr::Instance();
        // The expected values are one pickup's worth counted from zero; a second count would give
        // 2 keys or 20 coins.
        EXPECT_EQ(key ? profile.GameKey : profile.Money, key ? 1 : 10) << key;
        EXPECT_EQ(toastStyles(s).size(), 1u) << key;
        EXPECT_EQ(collected.args.size(), 1u) << key;
        EventMgr::Instance().RemoveListener(EventName::PlayerCollect,
                                            event_handler(&collected, &EventLog::On));
    }
}

TEST(KeyPickup, AddsOneKeyCappedAtThreeAndAlwaysToastsAndAnnounces) {
    struct Case {
        int before, after;
    };
    // The cases lie below the cap, one step under it and at it: 2 rises to 3, and 3 stays at 3.
    for (const Case c : {Case{0, 1}, Case{2, 3}, Case{3, 3}}) {
        PropScene s(caseName() + std::to_string(c.before));
        EventLog collected;
        EventMgr::Instance().AddListener(EventName::PlayerCollect, event_handler(&collected, &EventLog::On));
        s.putBall(kAwayFromThePickups);
        PlayerPrefsMgr::Instance().GameKey = c.before;
        makePickup<Key>(s, "Key");
        s.run(0.1);
        s.putBall(kPickupAt);
        // One run of 0.25 s covers both the entry and the whole lift, so the event and the removal
        // can be checked together.
        s.run(0.25);
        EXPECT_EQ(PlayerPrefsMgr::Instance().GameKey, c.after) << c.before;
        EXPECT_EQ(s.plays("eatKey"), 1);
        EXPECT_EQ(toastStyles(s).size(), 1u) << "the \"GetKey\" toast, even at the cap";
        EXPECT_EQ(collected.args, std::vector<std::string>{"Key"});
        EXPECT_EQ(s.scene.find("Key"), nullptr);
        // The default of -1 is no possible key count, so getting it back means that the store
        // holds no value at all, not even a saved 0.
        EXPECT_EQ(s.settings->store().getInt("GameKey", -1), -1) << "the profile is not saved by a pickup";
        EventMgr::Instance().RemoveListener(EventName::PlayerCollect,
                                            event_handler(&collected, &EventLog::On));
    }
}

TEST(GoldCoinPickup, OtherBodiesPassingThroughAreIgnored) {
    PropScene s(caseName());
    s.putBall(kAwayFromThePickups);
    makePickup<GoldCoin>(s, "GoldCoin");
    // The crate has a collider and a body like the ball, so only the pickup's own check can turn
    // it away. It starts inside the trigger and, without gravity, stays there.
    engine::Node& crate = s.scene.createNode("Crate");
    crate.setPosition(kPickupAt);
    crate.addComponent<engine::BoxCollider>();
    crate.addComponent<engine::Rigidbody>().setUseGravity(false);
    // This is twice the length of the lift, so a coin wrongly taken by the crate would already be
    // gone when it is looked up.
    s.run(0.3);
    EXPECT_EQ(PlayerPrefsMgr::Instance().Money, 0);
    EXPECT_NE(s.scene.find("GoldCoin"), nullptr);
}
