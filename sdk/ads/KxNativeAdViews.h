#pragma once
// The components of the editor's substitute native adverts. Each acts on the name of the UI
// object that was just clicked: "BtnClose" removes the view, "BtnDownLoad" and "BtnHideDownLoad"
// count as a click on the advert.
#include <string>

#include "engine/scene/component.h"
#include "sdk/core/KxUiButtons.h"

class KxNativeAdView : public engine::Component {
public:
    // Binds the view's "BtnClose", "BtnDownLoad" and "BtnHideDownLoad" buttons to the listener.
    void onCreate() override;
    void onDestroy() override;
    void OnBtnClickListener();

protected:
    struct Lines {
        const char* buttonPrefix;  // followed by the button's name
        bool buttonLineIsSdkLog;   // an SDK Info line rather than a plain engine line
        const char* clickLine;
    };
    explicit KxNativeAdView(Lines lines) : lines_(lines) {}

private:
    Lines lines_;
};

class NativeBannerAd : public KxNativeAdView {
public:
    NativeBannerAd() : KxNativeAdView({"NativeBanner btnName >>>", false, "点击了原生Banner广告"}) {}
};

class NativeIconAd : public KxNativeAdView {
public:
    NativeIconAd() : KxNativeAdView({"NativeIcon btnName >>>", false, "点击了原生悬浮ICON广告"}) {}
};

class NativeIntersititialAd : public KxNativeAdView {
public:
    NativeIntersititialAd()
        : KxNativeAdView({"NativeIntersititialAd btnName >>>", true, "点击了原生插屏广告"}) {}
};
