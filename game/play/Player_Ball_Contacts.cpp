// The ball's reactions to triggers and contacts: sections, finish, deaths, impact and loop
// sounds; the pipe sparks and the form change.
#include <algorithm>
#include <cmath>

#include "engine/anim/particle_system.h"
#include "engine/anim/tween_targets.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "game/core/AudionSoundMgr.h"
#include "game/core/Common.h"
#include "game/core/EventMgr.h"
#include "game/core/EventName.h"
#include "game/core/LoadMgr.h"
#include "game/core/PlayerPrefsMgr.h"
#include "game/play/Player_Ball.h"

namespace game {

using engine::Vec3;

namespace {

// Written into a loop's slot by stopLoop, so a stopped loop no longer keeps the number of a sound
// it once played.
constexpr int32_t kNoSlot = -999;

int32_t playSound(const char* clip, bool loop, float volume) {
    return AudionSoundMgr::Instance().Play_Sound(AudionSoundMgr::LoadClip(clip), loop, volume);
}

}  // namespace

// Several tags are tested one after another, not as alternatives, and whatever the tag, the
// trigger's name also goes to markMilestone. Sprint and Ball_Stop work as a pair: the first
// switches gravity off and clears SprintBool, the second restores both. There is no test of
// Common::isGame here, unlike in the contact handlers.
void Player_Ball::onTriggerEnter(const engine::Contact& contact) {
    const engine::Node& other = *contact.other;
    if (other.compareTag("Sprint")) {
        // The rig's angles are kept in vector3 so that Ball_Stop can turn the rig back to them
        // over half a second.
        if (_cameraRoot) vector3 = _cameraRoot->eulerAngles();
        SprintBool = false;
        if (_rigidbody) _rigidbody->setUseGravity(false);
    }
    if (other.compareTag("Rotate")) SpinBool = false;
    if (other.compareTag("Ball_Stop")) {
        SprintBool = true;
        if (_rigidbody) _rigidbody->setUseGravity(true);
        SpinBool = true;
        if (_cameraRoot) engine::tween::rotate(*_cameraRoot, vector3, 0.5f);
        if (_followBall && _followBall->child(0))
            engine::tween::localRotate(*_followBall->child(0), Vec3(0), 0.5f);
        // The push follows the camera's view, not the ball's velocity.
        if (camera && _rigidbody) _rigidbody->addForce(camera->forward() * 300000.0f);
    }
    if (other.compareTag("Win")) reachFinish();
    markMilestone(other.name());
}

// Both the trigger name and the current level must match a row, because the same three names serve
// two levels. "Event_200m" at GamePass 2 marks enterPass_2_200m; at GamePass 3 no row matches and
// nothing is marked.
void Player_Ball::markMilestone(const std::string& triggerName) {
    PlayerPrefsMgr& p = PlayerPrefsMgr::Instance();
    struct Milestone {
        const char* trigger;
        int level;
        // A pointer to member lets each row choose its own flag, read below as p.*m.flag.
        bool PlayerPrefsMgr::*flag;
        const char* key;
        const char* eventName;
    };
    static constexpr Milestone milestones[] = {
        {"Event_100m", 1, &PlayerPrefsMgr::enterPass_1_100m, "enterPass_1_100m", "进入第一关100米"},
        {"Event_200m", 1, &PlayerPrefsMgr::enterPass_1_200m, "enterPass_1_200m", "进入第一关200米"},
        {"Event_300m", 1, &PlayerPrefsMgr::enterPass_1_300m, "enterPass_1_300m", "进入第一关300米"},
        {"Event_100m", 2, &PlayerPrefsMgr::enterPass_2_100m, "enterPass_2_100m", "进入第二关100米"},
        {"Event_200m", 2, &PlayerPrefsMgr::enterPass_2_200m, "enterPass_2_200m", "进入第二关200米"},
        {"Event_300m", 2, &PlayerPrefsMgr::enterPass_2_300m, "enterPass_2_300m", "进入第二关300米"},
    };
    for (const Milestone& m : milestones)
        if (triggerName == m.trigger && p.GamePass == m.level) p.MarkMilestone(p.*m.flag, m.key, m.eventName);
}

// Reached from the "Win" trigger and from contact with the winPoint node. Sounds are stopped
// before gameWin goes out, so a sound that a listener starts is not cut off here.
void Player_Ball::reachFinish() {
    AudionSoundMgr::Instance().stop_all_sounds();
    EventMgr::Instance().Emit(EventName::gameWin);
    EventMgr::Instance().Emit(EventName::Ball_Anim, std::string(EventName::Close_Ball_Anim));
    setFieldOfView(90);
}

// Clearing Common::isGame first makes later contact callbacks return at their first line. The
// kinematic body no longer answers to forces or gravity, so the ball stays where it died. The
// udata value tells listeners of ballDie the cause.
void Player_Ball::die(const engine::Value& udata) {
    Common::isGame = false;
    AudionSoundMgr::Instance().stop_all_sounds();
    if (_rigidbody) _rigidbody->setIsKinematic(true);
    EventMgr::Instance().Emit(EventName::ballDie, udata);
}

void Player_Ball::onContactBegin(const engine::Contact& contact) {
    if (!Common::isGame) return;
    const engine::Node& other = *contact.other;
    if (other.name() == CollisionName::winPoint) {
        reachFinish();
    } else if (other.name() == CollisionName::dead) {
        die(std::string(EventName::DeadCollider));
        // Has to come after die, which stops all sounds and would silence this one too.
        playSound("respawnBall", false, 1);
        setFieldOfView(90);
        SprintBool = true;
        SpinBool = true;
        if (_rigidbody) _rigidbody->setUseGravity(true);
    }
    // Tested apart from the name checks above, since it looks at the tag. Gravity and both flags
    // are reset as for the kill volume, in case the ball dies inside a sprint stretch.
    if (other.compareTag(CollisionName::Broken)) {
        die(std::string(EventName::broken));
        SprintBool = true;
        SpinBool = true;
        if (_rigidbody) _rigidbody->setUseGravity(true);
    }
    if (other.compareTag(CollisionName::obstacle)) playSound("obstacle", false, 1);
    if (other.compareTag("Pillar")) playSound("zhuzicollision", false, 1);
    if (other.compareTag(CollisionName::wall)) playSound("ballcollision", false, 1);

    const float speed = _rigidbody ? engine::magnitude(_rigidbody->velocity()) : 0.0f;
    const float loss = lastMagnitude - speed;
    // A hit is measured by the speed lost against lastMagnitude. With hitVelocity 5, a drop from
    // 12 to 5 is a loss of 7 and plays at volume 0.35; a drop from 12 to 8 stays silent. Only path
    // contacts are judged this way; walls sound at any speed.
    if (loss >= hitVelocity && other.compareTag(CollisionName::path))
        playSound("ballcollision", false, loss / 20);
}

// Takes the slot and its flag by reference, so one method serves the pipe and the ground loop. The
// volume goes back to 1 because onContactStay changes it with speed, and this must happen before
// the slot number is overwritten.
void Player_Ball::stopLoop(int32_t& slot, bool& playing) {
    AudionSoundMgr& audio = AudionSoundMgr::Instance();
    audio.stop_sound(slot);
    audio.change_soundvolume(slot, 1);
    slot = kNoSlot;
    playing = false;
}

// Keeps the ground state and the two rolling loops up to date while contact lasts. Loops are
// stopped first, then adjusted in volume, then started, so the flags tested at each stage already
// reflect the one before.
void Player_Ball::onContactStay(const engine::Contact& contact) {
    if (!Common::isGame || !_rigidbody) return;
    const engine::Node& other = *contact.other;
    const bool onPath = other.compareTag(CollisionName::path);
    const bool onPipe = other.compareTag(CollisionName::pipe);
    if (onPath || onPipe) {
        isGround = true;
        GroundTime = 0;
        // Open_Ball_Anim is set straight afterwards, so the event goes out once after the flag was
        // cleared and not on each contact step.
        if (!Open_Ball_Anim)
            EventMgr::Instance().Emit(EventName::Ball_Anim, std::string(EventName::Close_Ball_Anim));
        Open_Ball_Anim = true;
    }
    const Vec3 v = _rigidbody->velocity();
    // A cheap measure of ground speed that ignores falling: a velocity of (3, -9, 4) gives 7.
    const float s = std::abs(v.x) + std::abs(v.z);
    if (s < 1 || !isGround) {
        if (isPlayPipe) stopLoop(audioPipeIndex, isPlayPipe);
        if (isPlayGround) stopLoop(audioGroundIndex, isPlayGround);
    }
    // Volume grows with speed: 6 gives 0.5, and 11 or more gives 1. Below 1 the value is negative,
    // but both loops have been stopped by then and it is not applied.
    const float vol = std::min((s - 1) / 10, 1.0f);
    AudionSoundMgr& audio = AudionSoundMgr::Instance();
    if (isPlayPipe) audio.change_soundvolume(audioPipeIndex, vol);
    if (isPlayGround) audio.change_soundvolume(audioGroundIndex, vol);
    if (onPipe) PlayParticle(contact.point);
    if (s > 0 && isGround && !isPlayPipe && onPipe) {
        audioPipeIndex = playSound("slidePipe", true, 1);
        isPlayPipe = true;
    }
    // The path loop starts at 2 but stops only below 1, so a speed wavering around one limit does
    // not switch it on and off.
    if (s >= 2 && isGround && !isPlayGround && onPath) {
        audioGroundIndex = playSound("slidePath", true, 1);
        isPlayGround = true;
    }
}

// Leaving either surface clears isGround; if the ball still touches the other, the next
// onContactStay sets it again.
void Player_Ball::onContactEnd(const engine::Contact& contact) {
    if (!Common::isGame) return;
    const engine::Node& other = *contact.other;
    if (other.compareTag(CollisionName::pipe)) {
        AudionSoundMgr::Instance().stop_sound(audioPipeIndex);
        if (Pipe_Collision) Pipe_Collision->setActive(false);
        isGround = false;
        if (isPlayPipe) stopLoop(audioPipeIndex, isPlayPipe);
    }
    if (other.compareTag(CollisionName::path)) {
        isGround = false;
        if (isPlayGround) stopLoop(audioGroundIndex, isPlayGround);
    }
}

// One effect node is created at the first pipe contact and then moved about, while onContactEnd
// only hides it. If it cannot be created, the next call tries again.
void Player_Ball::PlayParticle(Vec3 pos) {
    if (Pipe_Collision) {
        Pipe_Collision->setActive(true);
    } else {
        const std::string& effect = LoadMgr::Instance().game_SpecialEffects.Pipe_Collision;
        Pipe_Collision = engine::NodeRef(scene().instantiate(effect));
        if (!Pipe_Collision) return;
    }
    Pipe_Collision->setPosition(pos);
}

// The body is made kinematic first, so that physics does not pull against the tweens. Without a
// body or a follow node nothing happens, and the gameUpdateBall event is not sent either.
void Player_Ball::gameUpdateBall(const std::string& type, Vec3 pos) {
    if (!_rigidbody || !_followBall) return;
    engine::Node& ball = node();
    engine::Node& follow = *_followBall;
    _rigidbody->setIsKinematic(true);
    // The ball keeps its height while it glides over the changer.
    const Vec3 overChanger{pos.x, ball.position().y, pos.z};
    // The glide takes 0.5 s, then play is suspended while the follow node shifts in height. The
    // event goes out at about 1 s, and control returns at about 1.5 s. The callback copies type
    // because the caller's string may be gone by then.
    engine::tween::sequence()
        .append(engine::tween::move(ball, overChanger, 0.5f))
        .appendCallback([] { Common::isGame = false; })
        .append(engine::tween::localMoveY(follow, ball.localPosition().y - 1, 0.5f))
        .appendCallback([type] { EventMgr::Instance().Emit(EventName::gameUpdateBall, type); })
        .append(engine::tween::move(follow, overChanger, 0.5f))
        .appendCallback([body = _rigidbody] {
            // The handle is tested again because the body may have disappeared while the sequence
            // ran.
            if (body) body->setIsKinematic(false);
            Common::isGame = true;
        });
}

}  // namespace game
