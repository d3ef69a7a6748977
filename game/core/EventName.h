/*
 * Supplies the strings that senders and handlers must agree on when they use EventMgr. The bus
 * looks up names by their text, so a name that differs by one letter finds no handlers and raises
 * no error. The constants are plain char pointers: compare them as std::string, since == between
 * two pointers compares addresses.
 */
#pragma once
// Event names and the fixed string arguments that travel with them; each value is its own name.
namespace game::EventName {

inline constexpr const char* addLevelReset = "addLevelReset";
inline constexpr const char* ballDie = "ballDie";
inline constexpr const char* gameWin = "gameWin";
inline constexpr const char* gameRestarte = "gameRestarte";
inline constexpr const char* WinRotate = "WinRotate";
inline constexpr const char* updateSkyBox = "updateSkyBox";
inline constexpr const char* updateBall = "updateBall";
inline constexpr const char* updateResetBall = "updateResetBall";
inline constexpr const char* PlayerCollect = "PlayerCollect";
inline constexpr const char* Ball_Anim = "Ball_Anim";
inline constexpr const char* gameUpdateBall = "gameUpdateBall";
inline constexpr const char* updateGameProgress = "updateGameProgress";
inline constexpr const char* MoveAttack_Dao = "MoveAttack_Dao";
inline constexpr const char* MoveAttack_JiGuan = "MoveAttack_JiGuan";

// Arguments.
inline constexpr const char* DeadCollider = "DeadCollider";
// Same text as CollisionName::Broken, just as DeadCollider above matches CollisionName::dead.
inline constexpr const char* broken = "broken";
// The "value_" prefix is part of the text that handlers receive.
inline constexpr const char* value_OpenSky = "value_OpenSky";
inline constexpr const char* value_CloseSky = "value_CloseSky";
inline constexpr const char* value_OpenBall = "value_OpenBall";
inline constexpr const char* value_CloseBall = "value_CloseBall";
inline constexpr const char* Coin = "Coin";
inline constexpr const char* Key = "Key";
inline constexpr const char* HP = "HP";
inline constexpr const char* Open_Ball_Anim = "Open_Ball_Anim";
inline constexpr const char* Close_Ball_Anim = "Close_Ball_Anim";
inline constexpr const char* Open_Ball_Fire = "Open_Ball_Fire";

}  // namespace game::EventName
