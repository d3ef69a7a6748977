#include "sdk/ads/KxNativeAdViews.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/base/trace.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "sdk/core/KxUtils.h"

std::string KxSelectedUiName(engine::Scene& scene) {
    const engine::ui::UiSystem* ui = scene.service<engine::ui::UiSystem>();
    const engine::Node* selected = ui != nullptr ? ui->selected() : nullptr;
    return selected != nullptr ? selected->name() : "";
}

void KxBindButtons(engine::Node& root, std::initializer_list<const char*> names,
                   const std::function<void()>& handler) {
    for (engine::ui::Button* button : root.getComponentsInChildren<engine::ui::Button>(true)) {
        const std::string& name = button->node().name();
        if (std::find(names.begin(), names.end(), name) != names.end()) button->onClick(handler);
    }
}

void KxNativeAdView::onCreate() {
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
        node().destroy();
    } else if (name == "BtnDownLoad" || name == "BtnHideDownLoad") {
        KxUtils::showLog(lines_.clickLine, KxLogType::Info);
    }
}
