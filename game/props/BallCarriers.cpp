/*
 * Moves two kinds of carriers that take the ball along: a block that shuttles between two points,
 * and a saucer that lifts, flies and sets the ball down. Both make the ball's body kinematic on
 * pick-up, draw it toward a hold point on each tween update, and give it back to physics at the
 * end. Each stage starts the next from its tween's completion, while boolean flags shared with the
 * contact callbacks keep a second pick-up from starting midway.
 */
#include "game/props/BallCarriers.h"

#include <functional>

#include "engine/anim/tween_targets.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/node.h"
#include "game/play/Player_Ball.h"
#include "game/props/PropSupport.h"

namespace game {

using engine::Ease;
using engine::Vec3;
namespace tween = engine::tween;

namespace {

// A node without a body is left alone, so callers need no check of their own.
void setKinematic(engine::Node& ball, bool on) {
    if (auto* body = ball.getComponent<engine::Rigidbody>()) body->setIsKinematic(on);
}

// A point of the carrier's parent space in world space.
Vec3 parentToWorld(const engine::Node& carrier, Vec3 local) {
    // End positions are local to the carrier's parent, but the camera rig looks at world points;
    // without a parent the two are the same.
    return carrier.parent() ? carrier.parent()->transformPoint(local) : local;
}

// Each update of a carry tween draws the ball a tenth of the remaining way toward the point
// the carrier holds it at: the ball trails a little behind and catches up when the carrier stops.
std::function<void()> drawBallToward(const engine::NodeRef& ball, std::function<Vec3()> holdPoint) {
    // The hold point is asked for anew at each update because the carrier is moving. The gap
    // shrinks to nine tenths each time, so about 35 percent is left after ten updates. The ball is
    // looked up each time too, and the step is skipped if it is gone.
    return [ball, holdPoint = std::move(holdPoint)] {
        if (engine::Node* b = ball.get()) b->setPosition(engine::lerp(b->position(), holdPoint(), 0.1f));
    };
}

}  // namespace

// --- MoveBlock --------------------------------------------------------------------------------

void MoveBlock::onCreate() {
    // StartBool remembers whether this block carries balls at all, since IsPlayer itself changes
    // with each carry.
    StartBool = IsPlayer;
    IsMove = true;
    StartPosition = node().localPosition();
    BallMove(true);
}

void MoveBlock::ShowGoing(bool going) {
    if (engine::Node* sign = Going.get()) sign->setActive(going);
    if (engine::Node* sign = await.get()) sign->setActive(!going);
}

// With true the loop begins at the start point and goes outward; with false it begins wherever the
// block stands and goes home first, as needed after a carry. In both, speed is passed as the
// duration of a move, so a larger value makes the block slower.
void MoveBlock::BallMove(bool isBool) {
    const auto outward = [this] {
        return tween::localMove(node(), EndPosition, speed).setEase(Ease::Linear);
    };
    const auto home = [this] {
        return tween::localMove(node(), StartPosition, speed).setEase(Ease::Linear).onComplete([this] {
            ShowGoing(true);
        });
    };
    sequence = tween::sequence();
    if (isBool) {
        sequence.appendCallback([this] { ShowGoing(false); })
            .append(outward())
            .appendInterval(stopTime)
            .append(home())
            .appendInterval(stopTime);
    } else {
        sequence.append(home())
            .appendInterval(stopTime)
            .appendCallback([this] { ShowGoing(false); })
            .append(outward())
            .appendInterval(stopTime);
    }
    sequence.setLoops(-1);
}

void MoveBlock::onContactBegin(const engine::Contact& contact) {
    TryPickUp(contact);
}

void MoveBlock::onContactStay(const engine::Contact& contact) {
    TryPickUp(contact);
}

// Called on first touch and again while contact lasts, so a ball that lands on a moving block is
// taken once the block rests at its start.
void MoveBlock::TryPickUp(const engine::Contact& contact) {
    // Only while the block rests at its start point, during the pause there.
    if (!IsPlayer || !IsMove || !IsPlayerBall(contact) ||
        !engine::approxEqual(node().localPosition(), StartPosition))
        return;
    ball_ = engine::NodeRef(contact.other);
    // Closes the door to further pick-ups at once, as contact callbacks continue during the half
    // second before Carry.
    IsMove = false;
    setKinematic(*contact.other, true);
    // The shuttle has to stop here, or it would move the block against the carry tween.
    sequence.kill();
    tween::move(*contact.other, node().position() + Vec3{0, 1.3f, 0}, 0.5f).onComplete([this] { Carry(); });
}

void MoveBlock::Carry() {
    engine::Node* ball = ball_.get();
    if (!ball) return;
    auto* player = ball->getComponent<Player_Ball>();
    if (player) {
        // Set for the length of the ride and cleared on arrival, while the rig is turned to face
        // the destination.
        player->IsFreemovingperspective = true;
        if (engine::Node* rig = player->_cameraRoot.get())
            tween::lookAt(*rig, parentToWorld(node(), EndPosition), 1);
    }
    // The carry takes five seconds whatever the shuttle's speed.
    tween::localMove(node(), EndPosition, 5)
        .setEase(Ease::Linear)
        .setUpdate(engine::UpdateMode::Physics)
        .onUpdate(drawBallToward(ball_,
                                 [this] {
                                     return node().position() + Vec3{0, 1.3f, 0};
                                 }))
        .onComplete([this] {
            // Marks the ride as finished; onContactEnd sends the block home only after this.
            IsPlayer = false;
            engine::Node* carried = ball_.get();
            if (!carried) return;
            if (auto* p = carried->getComponent<Player_Ball>()) p->IsFreemovingperspective = false;
            setKinematic(*carried, false);
        });
}

// A contact that ends during the ride is ignored, as IsPlayer is still true then. Blocks that
// never carried are filtered out by StartBool.
void MoveBlock::onContactEnd(const engine::Contact& contact) {
    // The ball has left the parked block: it goes home and shuttles again, ready for the next carry.
    if (!IsPlayerBall(contact) || IsPlayer || !StartBool) return;
    // Both flags are ready again at once, but TryPickUp still waits until the block is back at its
    // start point.
    IsPlayer = true;
    IsMove = true;
    BallMove(false);
}

// --- UFOMove ----------------------------------------------------------------------------------

void UFOMove::onCreate() {
    Uf = TemplateChild(&node(), 1, "UFOMove");
    if (Uf) Uf_StartPosition = Uf->localPosition();
    StartPosition = node().localPosition();
    // One full turn every three seconds without end. The flight tweens change only the position,
    // so the spin goes on during them.
    tween::localRotate(node(), {0, 360, 0}, 3, engine::RotateMode::Beyond360)
        .setEase(Ease::Linear)
        .setLoops(-1);
    IsMoveOver = true;
    IsOver = true;
    Isbool = true;
}

// Starts the chain Lift, Flight, SetDown, Release. IsOver blocks a second start until the saucer
// is back home, and IsMoveOver is false between the release and the ball's first leaving.
void UFOMove::onTriggerEnter(const engine::Contact& contact) {
    if (!IsPlayerBall(contact) || !IsMoveOver || !IsOver || !Uf) return;
    IsOver = false;
    ball_ = engine::NodeRef(contact.other);
    setKinematic(*contact.other, true);
    tween::move(*contact.other, Uf->position() + Vec3{0, 0.8f, 0}, 0.5f).onComplete([this] { Lift(); });
}

void UFOMove::Lift() {
    engine::Node* ball = ball_.get();
    if (!ball || !Uf) return;
    // Moves the camera offset higher and further back for the ride; Release restores the usual
    // one.
    if (auto* player = ball->getComponent<Player_Ball>()) player->cameraStartPos = {0, 5, -8};
    tween::localMove(*Uf, {0, 0, 0}, 2)
        .setUpdate(engine::UpdateMode::Physics)
        .onUpdate(drawBallToward(ball_,
                                 [this] {
                                     // The ball is held 3 above here, 2.5 in Flight and 1.3 in
                                     // SetDown, so it comes down in steps as the ride ends.
                                     return Uf->position() + Vec3{0, 3, 0};
                                 }))
        .onComplete([this] { Flight(); });
}

void UFOMove::Flight() {
    engine::Node* ball = ball_.get();
    if (!ball || !Uf) return;
    if (auto* player = ball->getComponent<Player_Ball>())
        if (engine::Node* rig = player->_cameraRoot.get())
            tween::lookAt(*rig, parentToWorld(node(), EndPosition), 1);
    // As with the block, speed is the duration of the flight.
    tween::localMove(node(), EndPosition, speed)
        .setUpdate(engine::UpdateMode::Physics)
        .onUpdate(drawBallToward(ball_,
                                 [this] {
                                     return Uf->position() + Vec3{0, 2.5f, 0};
                                 }))
        .onComplete([this] { SetDown(); });
}

void UFOMove::SetDown() {
    if (!Uf) return;
    tween::localMove(*Uf, Uf_StartPosition, 2)
        .setUpdate(engine::UpdateMode::Physics)
        .onUpdate(drawBallToward(ball_,
                                 [this] {
                                     return Uf->position() + Vec3{0, 1.3f, 0};
                                 }))
        .onComplete([this] { Release(); });
}

// IsMoveOver is cleared before the ball is looked up, so the return can be armed even if the ball
// is gone. Physics takes over only after the last tween, when nothing else moves the ball.
void UFOMove::Release() {
    IsMoveOver = false;
    engine::Node* ball = ball_.get();
    if (!ball) return;
    if (auto* player = ball->getComponent<Player_Ball>()) player->cameraStartPos = {0, 3, -4};
    setKinematic(*ball, false);
}

// Before the release both flags are true and a leaving changes nothing. After it, the first
// leaving sets IsMoveOver and clears Isbool, and the next one starts the flight home, which makes
// the saucer ready again on arrival.
void UFOMove::onTriggerExit(const engine::Contact& contact) {
    if (!IsPlayerBall(contact)) return;
    // The first leaving after a set-down only arms the return; the saucer flies home at the next.
    if (!Isbool)
        tween::localMove(node(), StartPosition, 0.5f).onComplete([this] {
            IsMoveOver = true;
            IsOver = true;
            Isbool = true;
        });
    // Must stay below the return test; placed above it, the first leaving would arm the return and
    // start it at once.
    if (!IsMoveOver) {
        IsMoveOver = true;
        Isbool = false;
    }
}

}  // namespace game
