/*
 * Exercises the event bus through listeners that write down what they receive, so each test can
 * compare the recorded calls with the subscriptions it made. Handlers are values made from an
 * object and a method, and removal finds them by equality. The fixture owns a scene and takes the
 * bus from it, so the scene must exist before the bus is requested. The tests cover duplicates,
 * removal during an emission and a handler that throws.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "game/core/EventMgr.h"

using namespace game;
using engine::Value;

namespace {

struct Listener {
    std::vector<std::string> got;
    EventMgr* bus = nullptr;
    void onEvent(const std::string& name, const Value& v) { got.push_back(name + "=" + engine::toText(v)); }
    void unsubscribeSelf(const std::string& name, const Value&) {
        got.push_back("self");
        // A newly built handler removes the stored one because the two compare equal. bus must be
        // set before this method is subscribed.
        bus->RemoveListener(name, event_handler(this, &Listener::unsubscribeSelf));
    }
    void fail(const std::string&, const Value&) { throw std::runtime_error("handler failed"); }
};

class EventBus : public ::testing::Test {
protected:
    // Members are initialised in declaration order, so scene has to stay above bus: Instance()
    // puts its node into an existing scene.
    engine::Scene scene;
    EventMgr& bus = EventMgr::Instance();
};

}  // namespace

TEST_F(EventBus, InstanceIsCreatedOnANodeNamedAfterTheClassAndReused) {
    EXPECT_NE(scene.find("EventMgr"), nullptr);
    EXPECT_EQ(&EventMgr::Instance(), &bus);
    EXPECT_TRUE(bus.node().keepAcrossScenes());
}

TEST_F(EventBus, SecondComponentDestroysItsOwnNode) {
    engine::Node& extra = scene.createNode("extra");
    extra.addComponent<EventMgr>();
    // The surplus component only requests destruction of its node, so the node can still be
    // queried here.
    EXPECT_TRUE(extra.destroyRequested());
    EXPECT_EQ(&EventMgr::Instance(), &bus);
}

// Two equal subscriptions are kept as two entries, and a removal takes one of them. The first
// emission adds 2 records, the second adds 1, and the last adds none, which leaves 3.
TEST_F(EventBus, DuplicateSubscriptionsAndRemovalOfOne) {
    Listener a;
    bus.AddListener("gameWin", event_handler(&a, &Listener::onEvent));
    bus.AddListener("gameWin", event_handler(&a, &Listener::onEvent));
    bus.Emit("gameWin");
    EXPECT_EQ(a.got.size(), 2u);
    bus.RemoveListener("gameWin", event_handler(&a, &Listener::onEvent));
    bus.Emit("gameWin", int32_t{3});
    EXPECT_EQ(a.got.back(), "gameWin=3");
    EXPECT_EQ(a.got.size(), 3u);
    bus.RemoveListener("gameWin", event_handler(&a, &Listener::onEvent));
    EXPECT_FALSE(bus.HasListeners("gameWin")) << "the name goes with its last handler";
    bus.Emit("gameWin");
    bus.RemoveListener("gameWin", event_handler(&a, &Listener::onEvent));  // nothing subscribed: no effect
    EXPECT_EQ(a.got.size(), 3u);
}

TEST_F(EventBus, HandlersAreEqualOnlyForTheSameMethodOnTheSameObject) {
    Listener a, b;
    bus.AddListener("ballDie", event_handler(&a, &Listener::onEvent));
    // Neither removal may match: the first has the right method on another object, the second the
    // right object with another method.
    bus.RemoveListener("ballDie", event_handler(&b, &Listener::onEvent));
    bus.RemoveListener("ballDie", event_handler(&a, &Listener::fail));
    bus.Emit("ballDie", std::string("broken"));
    EXPECT_EQ(a.got, (std::vector<std::string>{"ballDie=broken"}));
}

TEST_F(EventBus, EmissionDeliversToTheListAsItWasWhenItBegan) {
    Listener a, b;
    a.bus = &bus;
    bus.AddListener("gameWin", event_handler(&a, &Listener::unsubscribeSelf));
    bus.AddListener("gameWin", event_handler(&b, &Listener::onEvent));
    bus.Emit("gameWin");
    bus.Emit("gameWin");
    // In the first emission a removes itself and b is still called; in the second only b is left.
    // That gives 1 record for a and 2 for b.
    EXPECT_EQ(a.got, (std::vector<std::string>{"self"})) << "removed itself: not called by the next emission";
    EXPECT_EQ(b.got.size(), 2u);
}

// b subscribed after a, so the exception from a's handler leaves the emission before b's turn.
TEST_F(EventBus, AFailingHandlerEndsTheEmissionAndPropagates) {
    Listener a, b;
    bus.AddListener("gameWin", event_handler(&a, &Listener::fail));
    bus.AddListener("gameWin", event_handler(&b, &Listener::onEvent));
    EXPECT_THROW(bus.Emit("gameWin"), std::runtime_error);
    EXPECT_TRUE(b.got.empty());
}
