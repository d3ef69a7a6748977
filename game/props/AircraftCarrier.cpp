/*
 * Runs the carrier's cruise and launches, and the endless patrol of each aircraft. StartInfo
 * begins the turn, the cruise and the launch routine together; that routine calls StartInFo on
 * each aircraft, whose launch flight starts Move when it completes. Tween and routine handles are
 * kept as members so that a restart can stop whatever is still running before it starts anew.
 */
#include "game/props/AircraftCarrier.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/anim/tween_targets.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/base/trace.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace game {

using engine::Vec3;
using engine::WaitSeconds;
namespace tween = engine::tween;

// --- AircraftCarrier --------------------------------------------------------------------------

size_t AircraftCarrier::used() const {
    // Limits loops to indices valid in both lists: three aircraft with two launch points give 2.
    return std::min({AircraftS_.size(), vectors_.size(), size_t{3}});
}

void AircraftCarrier::onCreate() {
    if (used() < 3)
        engine::log::error(node().name() +
                           ": the carrier needs three aircraft and three launch points, has " +
                           std::to_string(AircraftS_.size()) + " and " + std::to_string(vectors_.size()));
    // Empty references are skipped, so a missing aircraft does not hold back the others.
    for (size_t i = 0; i < used(); ++i)
        if (AircraftS_[i] && vectors_[i]) AircraftS_[i]->setPosition(vectors_[i]->position());
}

void AircraftCarrier::StartInfo(Vec3 vector) {
    moveRoutine.stop();
    // A new start replaces the old cruise; two cruises at once would fight over the carrier.
    hulan0.kill();
    hulan1.kill();
    hulan0 = tween::lookAt(node(), vector, 1);
    hulan1 = tween::move(node(), vector, kCruiseSeconds);
    moveRoutine = engine::startRoutine(*this, AircraftMove());
}

// Launches fall at about 10, 10.5 and 11 seconds after the start. The pause follows even an empty
// pair, so the rest keep their times.
engine::Routine AircraftCarrier::AircraftMove() {
    co_await WaitSeconds(kLaunchDelay);
    for (size_t i = 0; i < used(); ++i) {
        engine::Node* plane = AircraftS_[i].get();
        const engine::Node* point = vectors_[i].get();
        if (plane && point) {
            // The launch point is read now and not at the start, because the carrier has been
            // moving for ten seconds.
            plane->setPositionAndRotation(point->position(), engine::lookRotation(point->forward()));
            if (auto* aircraft = plane->getComponent<Aircraft>())
                aircraft->StartInFo(point->position() + point->forward() * 1000.0f);
            engine::trace::record("setpiece",
                                  {{"actor", "AircraftCarrier"}, {"action", "launch"}, {"aircraft", i}});
        }
        co_await WaitSeconds(kLaunchInterval);
    }
}

void AircraftCarrier::Ondestroy() {
    hulan0.kill();
    hulan1.kill();
    moveRoutine.stop();
}

// --- Aircraft ---------------------------------------------------------------------------------

void Aircraft::onCreate() {
    Ball = engine::NodeRef(scene().find("AircraftCarrier"));
}

// Clears the patrol as well as the launch flight, so a relaunched aircraft is not pulled toward an
// old target.
void Aircraft::StartInFo(Vec3 vector3) {
    hulan0.kill();
    hulan1.kill();
    hulan2.kill();
    hulan3.kill();
    moveRoutine.stop();
    hulan0 = tween::move(node(), vector3, kLaunchSeconds).onComplete([this] {
        moveRoutine = engine::startRoutine(*this, Move());
    });
}

// Loops until moveRoutine is stopped. Each pass picks a fresh target around the carrier's present
// position, so the patrol travels along with it.
engine::Routine Aircraft::Move() {
    engine::Random& random = engine::Random::shared();
    for (bool first = true;; first = false) {
        if (!first) {
            // A roll begins half a second into a leg and is as long as the whole leg, so it may
            // still be running here and has to end before the next turn.
            hulan1.kill();
            hulan2.kill();
            hulan3.kill();
        }
        // One number sets the length of the leg and of the roll, and its parity sets the roll's
        // direction.
        const int s = random.range(2, 6);  // 2 to 5
        // Up to 200 m to either side of the carrier and 50 to 100 m below it.
        const Vec3 carrier = Ball ? Ball->position() : node().position();
        const Vec3 target = carrier + Vec3{random.range(-2.0f, 2.0f) * 100, random.range(5.0f, 10.0f) * -10,
                                           random.range(-2.0f, 2.0f) * 100};
        hulan1 = tween::move(node(), target, static_cast<float>(s)).setEase(engine::Ease::Linear);
        hulan2 = tween::lookAt(node(), target, 0.5f).onComplete([this, s] {
            // Lets about one leg in four roll, as 0.5 of the range of 2 lies above 1.5.
            if (engine::Random::shared().range(0.0f, 2.0f) <= 1.5f) return;
            const Vec3 e = node().localEulerAngles();
            hulan3 = tween::localRotate(node(), {e.x, e.y, s % 2 == 0 ? -360.0f : 360.0f},
                                        static_cast<float>(s), engine::RotateMode::Beyond360);
        });
        co_await WaitSeconds(static_cast<float>(s));
    }
}

}  // namespace game
