/*
 * Wobbles an icon between two tilt limits, one step per update, and handles its buttons. onUpdate
 * is a small state machine: isRotate selects swinging or resting, dirZ the direction, and count
 * decides when a burst ends and a timer starts the rest.
 */
#include "sdk/ads/RecommentIcon.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/scene/node.h"
#include "engine/ui/text.h"
#include "sdk/ads/KxNativeAdViews.h"
#include "sdk/analytics/KxGameAnalytics.h"
#include "sdk/core/KxTimer.h"
#include "sdk/core/KxUtils.h"

void RecommentIcon::onCreate() {
    if (engine::ui::Text* title = txtTitle ? txtTitle->getComponent<engine::ui::Text>() : nullptr)
        title->setText(gameTitle);
    KxBindButtons(node(), {"BtnClose", "BtnDownLoad", "BtnHideDownLoad"},
                  [icon = engine::Ref<RecommentIcon>(this)] {
                      if (icon) icon->OnBtnClickListener();
                  });
}

// The close button hides only backGround, so enabling the node again brings a closed icon back.
void RecommentIcon::onEnable() {
    if (backGround && !backGround->activeSelf()) backGround->setActive(true);
}

void RecommentIcon::setTilt(float angle) {
    dir.z = angle;
    if (backGround) backGround->setLocalEulerAngles({0, 0, angle});
}

void RecommentIcon::onUpdate() {
    const float a = dir.z;
    if (!isRotate) {
        // Back to upright, then still until the rest is over.
        setTilt(a <= 0 ? std::min(a + ra_speed, 0.0f) : a);
        return;
    }
    if (dirZ == 1) {
        setTilt(a + ra_speed);
        // The limit is tested after the step, so the tilt overshoots: with step 2 and limit 3 it
        // turns at 4 and -4.
        if (dir.z > static_cast<float>(maxRotate)) dirZ = 0;
        return;
    }
    setTilt(a - ra_speed);
    if (dir.z < static_cast<float>(-maxRotate)) {
        dirZ = 1;
        count += 1;
        // The sixth pass below the lower limit ends the burst. Clearing isRotate keeps later
        // updates out of this branch, so one timer is started per rest.
        if (count > 5) {
            isRotate = false;
            KxTimer::SetTimeout(5, [icon = engine::Ref<RecommentIcon>(this)] {
                if (!icon) return;
                icon->count = 0;
                icon->isRotate = true;
            });
        }
    }
}

void RecommentIcon::OnBtnClickListener() {
    const std::string name = KxSelectedUiName(scene());
    if (name == "BtnClose") {
        if (backGround) backGround->setActive(false);
    } else if (name == "BtnDownLoad" || name == "BtnHideDownLoad") {
        engine::log::info("点击了互推");
        if (gameId.empty()) {
            engine::log::error("未设置跳转小游戏的appID");
            return;
        }
        KxGameAnalytics::EventWithName("点击了互推");
        KxUtils::goMiniGame(gameId);
    }
}
