/*
 * Ties four component classes to the names under which the registry knows them. Only Player_Ball
 * also gets fields, six tuning numbers bound by member pointer; its other public members, such as
 * isGround and cameraStartPos, are not registered here.
 */
#include "game/play/Register.h"

#include "engine/scene/registry.h"
#include "game/play/Game_Scene.h"
#include "game/play/Game_Scene_Water.h"
#include "game/play/Player_Ball.h"
#include "game/play/WaterSurface.h"

namespace game {

void registerPlayComponents(engine::ComponentRegistry& registry) {
    registry.add<Game_Scene>("Game_Scene");
    registry.add<Game_Scene_Water>("Game_Scene_Water");
    registry.add<WaterSurface>("WaterSurface");
    registry.add<Player_Ball>("Player_Ball")
        .field("forceScale", &Player_Ball::forceScale)
        .field("cameraRotaSpeed", &Player_Ball::cameraRotaSpeed)
        .field("maxAngular", &Player_Ball::maxAngular)
        .field("initial_torque", &Player_Ball::initial_torque)
        .field("hitVelocity", &Player_Ball::hitVelocity)
        .field("rotSpeed", &Player_Ball::rotSpeed);
}

}  // namespace game
