/*
 * Compares the pairs touching in this step with those kept from the last one and turns the
 * difference into begin, stay and end events. The whole event list is built and the stored pairs
 * are replaced before the first hook runs, because hooks may change the world. Each delivery then
 * checks that both colliders are still the ones that touched, and serves side a before side b.
 */
#include "engine/physics/contact_tracker.h"

#include "engine/physics/rigidbody.h"
#include "engine/scene/node.h"

namespace engine {
namespace {

// A node being destroyed (itself or an ancestor) receives nothing more.
bool dying(const Node& node) {
    for (const Node* n = &node; n; n = n->parent())
        if (n->destroyRequested()) return true;
    return false;
}

template <class Hook>
void sendTo(Node& node, const Contact& contact, Hook hook) {
    if (!node.activeInHierarchy() || dying(node)) return;
    // Hooks may add or remove components: walk by index and keep each one alive while it runs.
    for (size_t i = 0; i < node.components().size(); ++i) {
        auto component = node.components()[i];
        if (component->isActiveAndEnabled() && !component->destroyed()) hook(*component, contact);
    }
}

template <class Hook>
void sendToSide(Collider& receiver, Collider& other, const Contact& contact, Hook hook) {
    Node& own = receiver.node();
    Rigidbody* body = receiver.attachedRigidbody();
    Node* bodyNode = body ? &body->node() : nullptr;
    sendTo(own, contact, hook);
    // A body on the collider's own node was already served by the call above. Hooks there may also
    // have taken either collider out of the world, which ends the delivery.
    if (bodyNode && bodyNode != &own && receiver.inWorld() && other.inWorld())
        sendTo(*bodyNode, contact, hook);
}

}  // namespace

void ContactTracker::update(std::vector<PairTouch> touches) {
    std::map<Key, Pair> now;
    for (const PairTouch& t : touches) {
        // Side a is the one that joined first, so several points of one pair share one key, and
        // the map's order is the join order.
        const Key key{t.a->serial_, t.b->serial_};
        if (now.count(key)) continue;  // the first point of a pair wins
        now.emplace(key, Pair{Ref<Collider>(t.a), Ref<Collider>(t.b), key.first, key.second, t});
    }
    // With (1,2) and (1,3) stored and (1,3) and (2,3) touching now, the events are Stay (1,3),
    // Begin (2,3), then End (1,2). An End carries the touch data of the last step in which the
    // pair met.
    std::vector<Event> events;
    for (const auto& [key, pair] : now)
        events.push_back({pairs_.count(key) ? Phase::Stay : Phase::Begin, pair});
    for (const auto& [key, pair] : pairs_)
        if (!now.count(key)) events.push_back({Phase::End, pair});
    // Must come before delivery: a forget() during a hook then removes the pair from the new set,
    // and the next step sends no end for it.
    pairs_ = std::move(now);
    for (const Event& e : events) deliver(e);
}

void ContactTracker::forget(uint64_t serial) {
    std::erase_if(pairs_, [serial](const auto& entry) {
        return entry.first.first == serial || entry.first.second == serial;
    });
}

void ContactTracker::deliver(const Event& event) const {
    const Pair& p = event.pair;
    // The serials catch a collider that left and rejoined during an earlier hook: it is in the
    // world again, but under a new serial, so the old event is not for it.
    const auto live = [&p] {
        Collider* a = p.a.get();
        Collider* b = p.b.get();
        return a && b && a->inWorld() && b->inWorld() && a->serial_ == p.serialA && b->serial_ == p.serialB;
    };
    if (!live()) return;
    Collider& a = *p.a.get();
    Collider& b = *p.b.get();
    const PairTouch& t = p.last;
    // Each side sees the other's velocity relative to its own: with a at 1 and b at 3 along an
    // axis, a receives 2 and b receives -2. The normal points toward the receiver.
    Contact forA{&b.node(), t.point, t.normal, t.velocityB - t.velocityA};
    Contact forB{&a.node(), t.point, -t.normal, t.velocityA - t.velocityB};
    if (t.trigger) {
        forA.point = b.worldCenter();
        forB.point = a.worldCenter();
        forA.normal = forB.normal = Vec3(0);
    }
    const Phase phase = event.phase;
    const bool trigger = t.trigger;
    auto hook = [phase, trigger](Component& c, const Contact& contact) {
        if (trigger) {
            if (phase == Phase::Begin)
                c.onTriggerEnter(contact);
            else if (phase == Phase::Stay)
                c.onTriggerStay(contact);
            else
                c.onTriggerExit(contact);
        } else {
            if (phase == Phase::Begin)
                c.onContactBegin(contact);
            else if (phase == Phase::Stay)
                c.onContactStay(contact);
            else
                c.onContactEnd(contact);
        }
    };
    sendToSide(a, b, forA, hook);
    if (live()) sendToSide(b, a, forB, hook);
}

}  // namespace engine
