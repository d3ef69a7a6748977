/*
 * Builds the substitute advert views from node templates and keeps one reference per kind. Each
 * create call first destroys the earlier view of its kind, then instantiates the template under a
 * parent node, sets its transform and stores the view component found on the new node. The
 * references are static, so they outlive any one scene and reset() has to clear them.
 */
#include "sdk/ads/KxAdViews.h"

#include <cmath>

#include "engine/base/log.h"
#include "engine/base/trace.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "sdk/ads/KxNativeAdViews.h"
#include "sdk/core/KxUtils.h"

namespace {

constexpr const char* kBannerTemplate = "AdViews/NativeBannerAd";
constexpr const char* kIntersitialTemplate = "AdViews/NativeIntersititialAd";
constexpr const char* kIconTemplate = "AdViews/NativeIconAd";

// Null when there is no current scene or no such node; instantiateUnder turns that into a null
// view, so callers need no check of their own.
engine::Node* uiPanel() {
    engine::Scene* scene = engine::Scene::current();
    return scene != nullptr ? scene->find("UIPanel") : nullptr;
}

// An instance of the template under `parent` with its authored local pose; null when there is no
// template or it cannot be loaded.
engine::Node* instantiateUnder(const std::string& templatePath, engine::Node* parent) {
    if (templatePath.empty() || parent == nullptr) return nullptr;
    return parent->scene().instantiate(templatePath, parent);
}

// Destroys the whole node, not just the component, and leaves the reference empty so that a second
// call does nothing.
template <class View>
void destroyView(engine::Ref<View>& view) {
    if (view) view->node().destroy();
    view.reset();
}

// Stores the node's view component in the static reference that destroyView later works from. The
// "open" record pairs with the "close" one written by KxNativeAdView::onDestroy.
template <class View>
View* viewOf(engine::Node* node, engine::Ref<View>& live) {
    if (node == nullptr) return nullptr;
    View* view = node->getComponent<View>();
    if (view == nullptr) engine::log::error(node->name() + " 没有广告视图组件");
    live = engine::Ref<View>(view);
    engine::trace::record("panel", {{"action", "open"}, {"name", node->name()}});
    return view;
}

}  // namespace

std::string KxAdViews::nativeBannerAdTemplate = kBannerTemplate;
std::string KxAdViews::nativeIntersitialAdTemplate = kIntersitialTemplate;
std::string KxAdViews::nativeIconAdTemplate = kIconTemplate;
engine::Ref<NativeBannerAd> KxAdViews::_nativeBannerAd;
engine::Ref<NativeIntersititialAd> KxAdViews::_nativeIntersitialAd;
engine::Ref<NativeIconAd> KxAdViews::_nativeIconAd;

NativeBannerAd* KxAdViews::createNativeBanner() {
    KxUtils::showLog("[createNativeBanner]", KxLogType::Info);
    // Runs before the template is tried, so a failed creation still leaves no old banner on
    // screen.
    destroyBanner();
    engine::Node* view = instantiateUnder(nativeBannerAdTemplate, uiPanel());
    if (view == nullptr) {
        KxUtils::showLog("原生Banner预制体不存在！", KxLogType::Info);
        return nullptr;
    }
    // The engine's one canvas is a screen overlay, never placed in the world, so the banner keeps
    // its authored size.
    const float k = 1;
    engine::log::info(KxNumberText(k));
    view->setLocalScale({k, k, k});
    return viewOf(view, _nativeBannerAd);
}

void KxAdViews::destroyBanner() {
    destroyView(_nativeBannerAd);
}

// Landscape 3840x2160 gives floor(2) * 0.7 = 1.4, and portrait 1080x1920 gives 1. A 1280x720
// screen gives 0, which would make the view vanish, so it becomes 1. A square screen takes the
// portrait branch.
float KxAdViews::intersitialScale(float screenWidth, float screenHeight) {
    // Whole-number quotients, as the screen sizes are whole pixels.
    const float k =
        screenHeight < screenWidth ? std::floor(screenWidth / 1920) * 0.7f : std::floor(screenWidth / 1080);
    return k <= 0 ? 1 : k;
}

NativeIntersititialAd* KxAdViews::createNativeIntersitial() {
    KxUtils::showLog("[createNativeIntersitial]", KxLogType::Info);
    destroyView(_nativeIntersitialAd);
    engine::Node* view = instantiateUnder(nativeIntersitialAdTemplate, uiPanel());
    if (view == nullptr) {
        KxUtils::showLog("原生插屏预制体不存在！", KxLogType::Info);
        return nullptr;
    }
    const float k =
        intersitialScale(static_cast<float>(KxScreenWidth()), static_cast<float>(KxScreenHeight()));
    view->setLocalScale({k, k, k});
    view->setLocalPosition({0, 0, 0});
    return viewOf(view, _nativeIntersitialAd);
}

NativeIconAd* KxAdViews::createNativeIcon(const KxAdParame& kxAdParame) {
    destroyNativeIcon();
    // A parent named in the request takes precedence over the shared panel.
    engine::Node* view =
        instantiateUnder(nativeIconAdTemplate, kxAdParame.parent ? kxAdParame.parent.get() : uiPanel());
    if (view == nullptr) return nullptr;
    KxUtils::setNodeTransform(*view, kxAdParame);
    return viewOf(view, _nativeIconAd);
}

void KxAdViews::destroyNativeIcon() {
    destroyView(_nativeIconAd);
}

// Only drops the references; the nodes themselves are not destroyed here.
void KxAdViews::reset() {
    nativeBannerAdTemplate = kBannerTemplate;
    nativeIntersitialAdTemplate = kIntersitialTemplate;
    nativeIconAdTemplate = kIconTemplate;
    _nativeBannerAd.reset();
    _nativeIntersitialAd.reset();
    _nativeIconAd.reset();
}
