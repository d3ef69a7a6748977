/*
 * Handles button presses for the substitute advert views. One listener serves three buttons and
 * tells them apart by the name of the selected UI object, while the derived classes supply only
 * the log texts.
 */
#include "sdk/ads/KxNativeAdViews.h"

#include "engine/base/log.h"
#include "engine/base/trace.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "sdk/core/KxUtils.h"

void KxNativeAdView::onCreate() {
    // The handler holds a reference instead of a bare pointer, so a press arriving after the view
    // is gone does nothing.
    KxBindButtons(node(), {"BtnClose", "BtnDownLoad", "BtnHideDownLoad"},
                  [view = engine::Ref<KxNativeAdView>(this)] {
                      if (view) view->OnBtnClickListener();
                  });
}

// Views open and close like panels in the trace, whoever removes them.
void KxNativeAdView::onDestroy() {
    engine::trace::record("panel", {{"action", "close"}, {"name", node().name()}});
}

void KxNativeAdView::OnBtnClickListener() {
    const std::string name = KxSelectedUiName(scene());
    if (name.empty()) return;
    const std::string buttonLine = lines_.buttonPrefix + name;
    if (lines_.buttonLineIsSdkLog) {
        KxUtils::showLog(buttonLine, KxLogType::Info);
    } else {
        engine::log::info(buttonLine);
    }
    if (name == "BtnClose") {
        // Destroying the node also leads to onDestroy, which writes the "close" record.
        node().destroy();
    } else if (name == "BtnDownLoad" || name == "BtnHideDownLoad") {
        KxUtils::showLog(lines_.clickLine, KxLogType::Info);
    }
}
