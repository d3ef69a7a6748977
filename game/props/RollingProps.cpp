/*
 * Releases iron balls from a ring and removes props that land on the catch plane. Creation starts
 * _Start, which waits out the first delay and hands over to Move, the endless release loop; the
 * contact handlers work independently of it.
 */
#include "game/props/RollingProps.h"

#include "engine/anim/routines.h"
#include "engine/base/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/node.h"
#include "game/core/Common.h"
#include "game/props/PropSupport.h"

namespace game {

void StoneQiu::onCreate() {
    qiu_int = 0;
    engine::startRoutine(*this, _Start());
}

engine::Routine StoneQiu::_Start() {
    co_await engine::WaitSeconds(_times);
    engine::startRoutine(*this, Move());
}

engine::Routine StoneQiu::Move() {
    if (qius.empty()) {
        engine::log::error(node().name() + ": StoneQiu has no iron balls to release");
        co_return;
    }
    for (;;) {
        // An entry without a node releases nothing but still uses up its turn and its wait.
        if (engine::Node* qiu = qius[static_cast<size_t>(qiu_int)].get()) {
            qiu->setLocalPosition({0, 0, 0});
            qiu->setActive(true);
            // Kinematic and back at once clears whatever motion the ball still had.
            if (auto* body = qiu->getComponent<engine::Rigidbody>()) {
                body->setIsKinematic(true);
                body->setIsKinematic(false);
            }
        }
        // With 3 balls the index runs 0, 1, 2, 0, so at times 2 each ball is put back at its start
        // every 6 s, wherever it has rolled.
        qiu_int += 1;
        if (qiu_int > static_cast<int32_t>(qius.size()) - 1) qiu_int = 0;
        co_await engine::WaitSeconds(times);
    }
}

void TieQiu::onContactBegin(const engine::Contact& contact) {
    if (contact.other && contact.other->name() == CollisionName::dead) node().setActive(false);
}

void Box::onContactBegin(const engine::Contact& contact) {
    if (contact.other && contact.other->compareTag(CollisionName::dead)) node().destroy();
}

void Tong::onContactBegin(const engine::Contact& contact) {
    if (!contact.other) return;
    if (contact.other->compareTag(CollisionName::dead)) node().destroy();
    if (contact.other->compareTag("PlayerBall")) PlayClip("TongClip");
}

}  // namespace game
