#pragma once
// The editor's substitute native adverts: a banner, an interstitial and a floating icon, each an
// instance of a node template under the "UIPanel" node, at most one of each at a time. The icon
// is placed by KxUtils::setNodeTransform.
#include <string>

#include "engine/scene/handles.h"
#include "sdk/ads/KxAdTypes.h"

class NativeBannerAd;
class NativeIntersititialAd;
class NativeIconAd;

namespace engine {}

class KxAdViews {
public:
    // Template paths under the asset roots; empty means that there is no template.
    static std::string nativeBannerAdTemplate;
    static std::string nativeIntersitialAdTemplate;
    static std::string nativeIconAdTemplate;

    // The live views.
    static engine::Ref<NativeBannerAd> _nativeBannerAd;
    static engine::Ref<NativeIntersititialAd> _nativeIntersitialAd;
    static engine::Ref<NativeIconAd> _nativeIconAd;

    // Replaces the banner view; null when there is no template.
    static NativeBannerAd* createNativeBanner();
    static void destroyBanner();
    // Replaces the interstitial view, scaled to the screen; null when there is no template.
    static NativeIntersititialAd* createNativeIntersitial();
    // Replaces the icon view, placed by the request; null when there is no template.
    static NativeIconAd* createNativeIcon(const KxAdParame& kxAdParame);
    static void destroyNativeIcon();

    // The interstitial view's scale for a screen in pixels: a whole number of reference widths
    // (1920 in landscape, times 0.7; 1080 in portrait), 1 when that is 0.
    static float intersitialScale(float screenWidth, float screenHeight);

    // Back to the packaged templates and no live views.
    static void reset();
};
