#pragma once
// Installing the advertising library into a run.
//
// The runtime calls, once, after KxSdk::install and KxGameAnalytics::install and before the
// loading screen launches the SDK:
//     KxAds::install();
// It binds the ad manager to the facade (KxUtils::adManager is created by the SDK's start-up),
// gives the analytics client the end-of-level advert rule and registers the advert view
// components for templates: NativeBannerAd, NativeIntersititialAd, NativeIconAd,
// RecommentIcon {gameId, gameTitle, backGround, txtTitle, ra_speed, maxRotate},
// bannerad {pos}, insterad {pos}.
class KxAds {
public:
    static void install();

    // Every static state of the advertising library back to process start (the SDK core's and
    // the analytics client's are theirs to reset): an install that follows is a first one.
    static void reset();
};
