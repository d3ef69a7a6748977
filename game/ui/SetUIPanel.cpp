/*
 * Unfolds the settings body, mirrors three profile flags as marks and flips them on click. A click
 * changes `PlayerPrefsMgr` in memory and redraws its mark at once; saving waits for the back
 * button, which stores the profile, folds the body and then hands over to the main screen.
 */
#include "game/ui/SetUIPanel.h"

#include "engine/anim/tween_targets.h"
#include "engine/scene/scene.h"
#include "game/core/AudionSoundMgr.h"
#include "game/core/PlayerPrefsMgr.h"

namespace game {
namespace {

// A switch shows its "on" mark (child 0) while its flag is on.
void ShowMark(const engine::NodeRef& toggle, bool on) {
    if (toggle) SetActive(toggle->child(0), on);
}

// Only y changes; x and z keep their present scale. A missing body has nothing to animate, so
// `done` runs straight away and the way back to the main screen still works.
void ScaleBodyY(engine::Node* body, float y, float seconds, std::function<void()> done = {}) {
    if (!body) {
        if (done) done();
        return;
    }
    engine::Vec3 target = body->localScale();
    target.y = y;
    auto tween = engine::tween::scale(*body, target, seconds);
    if (done) tween.onComplete(std::move(done));
}

}  // namespace

void SetUIPanel::onStart() {
    ShowSkinAdverts("SetUIPanel");
    engine::Node* body = node().child(0);
    ScaleBodyY(body, 1, 0.2f);

    if (body) {
        // The switches are found by position, so their order under the body is fixed: 1 music, 2
        // sound, 3 vibration.
        IsMusic = body->child(1);
        Issound = body->child(2);
        Isshake = body->child(3);
        GoBack = body->find("GoBack");
    }
    const PlayerPrefsMgr& profile = PlayerPrefsMgr::Instance();
    ShowMark(IsMusic, profile.Ismusic);
    ShowMark(Issound, profile.Issound);
    ShowMark(Isshake, profile.Isshake);

    BindClick(Isshake.get(), [this] { ShakeClick(); });
    BindClick(Issound.get(), [this] { SoundClick(); });
    BindClick(IsMusic.get(), [this] { MusicClick(); });
    BindClick(GoBack.get(), [this] { GoBackClick(); });
}

void SetUIPanel::ShakeClick() {
    PlayerPrefsMgr& profile = PlayerPrefsMgr::Instance();
    profile.Isshake = !profile.Isshake;
    ShowMark(Isshake, profile.Isshake);
    PlayClick();
}

void SetUIPanel::SoundClick() {
    PlayerPrefsMgr& profile = PlayerPrefsMgr::Instance();
    profile.Issound = !profile.Issound;
    AudionSoundMgr::Instance().set_sound_mute(profile.Issound);
    ShowMark(Issound, profile.Issound);
    PlayClick();
}

void SetUIPanel::MusicClick() {
    PlayerPrefsMgr& profile = PlayerPrefsMgr::Instance();
    profile.Ismusic = !profile.Ismusic;
    AudionSoundMgr::Instance().set_music_mute(profile.Ismusic);
    ShowMark(IsMusic, profile.Ismusic);
    PlayClick();
}

void SetUIPanel::GoBackClick() {
    PlayClick();
    PlayerPrefsMgr::Instance().SaveGame_Data();
    // The hand-over destroys this panel's node, so it waits until the fold is over.
    ScaleBodyY(node().child(0), 0, 0.2f, [this] { HandOver("MainUIPanel"); });
}

}  // namespace game
