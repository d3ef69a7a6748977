#pragma once
// Constants the ball and the course props compare against, and the playing flag.
namespace game {

struct Common {
    // True while the player controls the ball in a level.
    static inline bool isGame = false;
};

namespace CollisionName {
inline constexpr const char* startStop = "StartStop";
inline constexpr const char* path = "Collision_path";
inline constexpr const char* pipe = "Collision_pipe";
inline constexpr const char* wall = "Collision_wall";
inline constexpr const char* obstacle = "Collision_obstacle";
inline constexpr const char* dead = "DeadCollider";
inline constexpr const char* winPoint = "GateFloor";
inline constexpr const char* Broken = "broken";
}  // namespace CollisionName

namespace BallSize {
inline constexpr const char* smallBall = "smallBall";
inline constexpr const char* normalBall = "normalBall";
inline constexpr const char* bigBall = "bigBall";
}  // namespace BallSize

}  // namespace game
