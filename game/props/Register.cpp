/*
 * Ties component names and placement field names to the prop classes, so that templates can name a
 * prop and set its values. Each add call names a class, and the chained field calls name the
 * members it exposes; a member left out keeps its default or is set by the prop's own code. The
 * strings match the class and member names but are separate text, so renaming a member does not
 * rename its key.
 */
#include "game/props/Register.h"

#include "engine/scene/registry.h"
#include "game/props/AircraftCarrier.h"
#include "game/props/BallCarriers.h"
#include "game/props/BallShards.h"
#include "game/props/BallSkins.h"
#include "game/props/Checkpoints.h"
#include "game/props/CourseMarkers.h"
#include "game/props/Mecha.h"
#include "game/props/MovingPlatforms.h"
#include "game/props/Pickups.h"
#include "game/props/PushPullProps.h"
#include "game/props/RollingProps.h"
#include "game/props/Shark.h"
#include "game/props/SwingFrame.h"
#include "game/props/TimedHazards.h"

namespace game {

void registerPropComponents(engine::ComponentRegistry& registry) {
    // Similar keys differ only in where the underscore stands: Axe has `_times`, ElectricShock has
    // `times_`, and Spin has both beside `times`.
    registry.add<Axe>("Axe").field("times", &Axe::times).field("_times", &Axe::_times);
    registry.add<Blade>("Blade").field("IsSun", &Blade::IsSun).field("Speed", &Blade::Speed);
    registry.add<Knife>("Knife").field("speed", &Knife::speed);
    registry.add<Laser>("Laser").field("Speed", &Laser::Speed);
    registry.add<ElectricShock>("ElectricShock")
        .field("times", &ElectricShock::times)
        .field("times_", &ElectricShock::times_);
    registry.add<NailProp>("NailProp")
        .field("times", &NailProp::times)
        .field("_times", &NailProp::_times)
        .field("Speettimes", &NailProp::Speettimes)
        .field("MoveType", &NailProp::MoveType);
    registry.add<Hydropress>("Hydropress").field("JiaYa_1", &Hydropress::JiaYa_1);
    registry.add<SwingFrame>("SwingFrame");
    registry.add<Hammer>("Hammer")
        .field("Speed", &Hammer::Speed)
        .field("MaxRota", &Hammer::MaxRota)
        .field("IsRevolution", &Hammer::IsRevolution);
    registry.add<Spin>("Spin")
        .field("times", &Spin::times)
        .field("times_", &Spin::times_)
        .field("_times", &Spin::_times);

    // MoveType is read together with IsBool: 3 starts a pattern only when IsBool is true. The
    // order of DibS_ matters, since it sets both the ripple and the pairs.
    registry.add<SpinMove>("SpinMove")
        .field("DibS_", &SpinMove::DibS_)
        .field("times", &SpinMove::times)
        .field("times_", &SpinMove::times_)
        .field("IsBool", &SpinMove::IsBool)
        .field("MoveType", &SpinMove::MoveType);
    // curRota is not exposed because creation overwrites it with the node's own angles.
    registry.add<Seesaw>("Seesaw").field("Speed", &Seesaw::Speed).field("MaxRota", &Seesaw::MaxRota);
    registry.add<MoveBlock>("MoveBlock")
        .field("speed", &MoveBlock::speed)
        .field("stopTime", &MoveBlock::stopTime)
        .field("EndPosition", &MoveBlock::EndPosition)
        .field("IsPlayer", &MoveBlock::IsPlayer)
        .field("Going", &MoveBlock::Going)
        .field("await", &MoveBlock::await);
    registry.add<UFOMove>("UFOMove")
        .field("speed", &UFOMove::speed)
        .field("EndPosition", &UFOMove::EndPosition);

    registry.add<Spring>("Spring").field("speed", &Spring::speed);
    registry.add<Obj_Spring>("Obj_Spring").field("addForce", &Obj_Spring::addForce);
    // The running timers and isCD are left out because creation resets them. The two exposed times
    // have no effect when isGoUp is true.
    registry.add<Wind>("Wind")
        .field("speed", &Wind::speed)
        .field("isGoUp", &Wind::isGoUp)
        .field("time_interval", &Wind::time_interval)
        .field("time_length", &Wind::time_length);
    registry.add<Magnetic>("Magnetic").field("friction", &Magnetic::friction);

    // The order of qius is the order of release; qiu_int is not exposed because creation sets it
    // to 0.
    registry.add<StoneQiu>("StoneQiu")
        .field("qius", &StoneQiu::qius)
        .field("times", &StoneQiu::times)
        .field("_times", &StoneQiu::_times);
    registry.add<TieQiu>("TieQiu");
    registry.add<Box>("Box");
    registry.add<Tong>("Tong");

    // Speed is declared in SpinningPickup, so &GoldCoin::Speed is a pointer to a SpinningPickup
    // member; naming float explicitly lets it convert to a GoldCoin member pointer.
    registry.add<GoldCoin>("GoldCoin").field<float>("Speed", &GoldCoin::Speed);
    registry.add<Key>("Key").field<float>("Speed", &Key::Speed);
    registry.add<ResetBall>("ResetBall").field("speed", &ResetBall::speed);
    registry.add<Resurgence>("Resurgence");
    registry.add<BallConversion>("BallConversion")
        .field("ballType", &BallConversion::ballType)
        .field("speed", &BallConversion::speed);
    // Placement sets only the roaming range; the speed and the timer are drawn at random on
    // creation.
    registry.add<Shark>("Shark").field("scope", &Shark::scope);
    registry.add<TestEvent>("TestEvent");
    registry.add<TextDie>("TextDie");

    registry.add<AircraftCarrier>("AircraftCarrier")
        .field("AircraftS_", &AircraftCarrier::AircraftS_)
        .field("vectors_", &AircraftCarrier::vectors_);
    registry.add<Aircraft>("Aircraft");
    registry.add<Mecha>("Mecha").field("txiao0", &Mecha::txiao0).field("txiao1", &Mecha::txiao1);
    // The tweens, the routine handle and the two flags are running state, so they are not exposed.
    registry.add<AnimEvent>("AnimEvent")
        .field("dao1", &AnimEvent::dao1)
        .field("dao2", &AnimEvent::dao2)
        .field("JiGuan", &AnimEvent::JiGuan)
        .field("Dao", &AnimEvent::Dao);

    registry.add<BallShards>("BallShards")
        .field("speed", &BallShards::speed)
        .field("seconds", &BallShards::seconds);
    registry.add<Ball_01>("Ball_01");
    registry.add<Ball_02>("Ball_02");
    registry.add<Ball_03>("Ball_03");
    registry.add<Ball_Water_3>("Ball_Water_3");
}

}  // namespace game
