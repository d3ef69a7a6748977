/*
 * Connects the advert library to the SDK facade, the analytics client and the template registry
 * through callbacks and names, so that none of them has to call it directly. install() only
 * registers; the manager itself is made later, when the facade runs the first hook.
 */
#include "sdk/ads/KxAds.h"

#include <memory>

#include "engine/scene/registry.h"
#include "sdk/ads/KxAdAgentNativeAndroid.h"
#include "sdk/ads/KxAdManager.h"
#include "sdk/ads/KxAdRequestComponents.h"
#include "sdk/ads/KxAdViews.h"
#include "sdk/ads/KxNativeAdViews.h"
#include "sdk/ads/RecommentIcon.h"
#include "sdk/analytics/KxGameAnalytics.h"
#include "sdk/core/KxUtils.h"

void KxAds::install() {
    KxUtils::setAdManagerHooks({
        [] { return std::make_shared<KxAdManager>(); },
        [](KxAdManager& manager) { manager.initAdConfig(); },
        [](KxAdManager& manager, const std::string& result) { manager.rewardVideoAdCallBack(result); },
    });
    // The manager is looked up on each call, not captured, because it does not exist yet at
    // install time; until then the end of a level shows no advert.
    KxGameAnalytics::setGameOverAdRule([](const std::string& levelStatus, std::int32_t level) {
        if (KxUtils::adManager) KxUtils::adManager->showGameOverAd(levelStatus, level);
    });

    engine::ComponentRegistry& registry = engine::ComponentRegistry::shared();
    // The strings are the names templates use for components and fields, so renaming one breaks
    // the templates that carry it.
    registry.add<NativeBannerAd>("NativeBannerAd");
    registry.add<NativeIntersititialAd>("NativeIntersititialAd");
    registry.add<NativeIconAd>("NativeIconAd");
    registry.add<RecommentIcon>("RecommentIcon")
        .field("gameId", &RecommentIcon::gameId)
        .field("gameTitle", &RecommentIcon::gameTitle)
        .field("backGround", &RecommentIcon::backGround)
        .field("txtTitle", &RecommentIcon::txtTitle)
        .field("ra_speed", &RecommentIcon::ra_speed)
        .field("maxRotate", &RecommentIcon::maxRotate);
    registry.add<bannerad>("bannerad").field("pos", &bannerad::pos);
    registry.add<insterad>("insterad").field("pos", &insterad::pos);
}

// The hooks, the advert rule and the registrations stay as they are.
void KxAds::reset() {
    KxAdViews::reset();
    KxAdAgentNativeAndroid::androidJavaClass.reset();
}
