/*
 * Looks a kind up in a table that gives its sprite and style, shows that sprite on one of two
 * images and then removes itself. Fly-up kinds close when their tween ends; notices wait in the
 * `CloseAfter` routine. `onCreate` must have found the images before `StartInfo` is called.
 */
#include "game/ui/TipsUIPanel.h"

#include "engine/anim/routines.h"
#include "engine/anim/tween_targets.h"
#include "game/core/LoadMgr.h"

namespace game {
namespace {

constexpr int32_t kFlyUp = 2;
constexpr int32_t kNotice = 3;

// A row names its sprite by a pointer to member, so the path is read from the loaded `Game_Image`
// when the toast is shown.
struct ToastKind {
    const char* kind;
    std::string Game_Image::*sprite;
    int32_t style;
};

constexpr ToastKind kToastKinds[] = {
    {"GetCion", &Game_Image::GetCion, kFlyUp},
    {"GetKey", &Game_Image::GetKey, kFlyUp},
    {"GetHp", &Game_Image::GetHp, kFlyUp},
    {"AcquiResuccess", &Game_Image::YesAdvertising, kNotice},
    {"FailToget", &Game_Image::NowAdvertising, kNotice},
    {"YesGet", &Game_Image::YesGet, kNotice},
    {"NoCion", &Game_Image::NoCion, kNotice},
    {"pattern", &Game_Image::Pattern, kNotice},
    {"PlayerFail", &Game_Image::No_Advertising, kNotice},
};

}  // namespace

void TipsUIPanel::onCreate() {
    _TipsImg = Find("TipsImg");
    TipsImg = engine::Ref<engine::ui::Image>(ImageOf(_TipsImg.get()));
    Nogold = node().child(1);
    _Nogold = engine::Ref<engine::ui::Image>(ImageOf(Nogold.get()));
}

void TipsUIPanel::StartInfo(const std::string& StringObj) {
    const Game_Image& images = LoadMgr::Instance().game_Image;
    // An unlisted kind changes nothing here: `type` keeps its value, and with the initial 0 the
    // toast takes the fly-up path below.
    for (const ToastKind& k : kToastKinds) {
        if (StringObj != k.kind) continue;
        type = k.style;
        const bool flyUp = type == kFlyUp;
        SetActive(_TipsImg.get(), flyUp);
        SetActive(Nogold.get(), !flyUp);
        ShowSprite(flyUp ? _TipsImg.get() : Nogold.get(), images.*k.sprite);
        break;
    }
    if (type == kNotice) {
        engine::startRoutine(*this, CloseAfter(0.5f));
        return;
    }
    // Without the image there is no tween to close the toast at its end, so it closes now.
    if (!_TipsImg) return Close();
    engine::tween::localMoveY(*_TipsImg, 500, 0.5f).onComplete([this] { Close(); });
    if (TipsImg) TipsImg->setNativeSize();
}

engine::Routine TipsUIPanel::CloseAfter(float seconds) {
    co_await engine::WaitSeconds(seconds);
    Close();
}

}  // namespace game
