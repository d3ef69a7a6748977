/*
 * Connects the two widgets' buttons to their actions and reports their removal. Creation hooks the
 * click listener to the Button on the same node, if there is one; a click then goes to the native
 * tool or to the in-game panel. Destruction writes the "hide" trace that pairs with the "show"
 * recorded by KxUtils.
 */
#include "sdk/core/KxWidgets.h"

#include "engine/base/trace.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "sdk/core/KxUtils.h"
#include "sdk/core/PlatUtils.h"

namespace {

template <class Widget>
void bindClick(Widget& widget) {
    if (auto* button = widget.node().template getComponent<engine::ui::Button>()) {
        // The callback holds a checked reference, so a click arriving after the widget is gone
        // does nothing.
        button->onClick([self = engine::Ref<Widget>(&widget)] {
            if (self) self->OnBtnClickListener();
        });
    }
}

// The trace sees widgets come and go, whoever removes them.
void recordClose(const engine::Component& widget) {
    engine::trace::record("widget", {{"action", "hide"}, {"name", widget.node().name()}});
}

}  // namespace

void PrivacyWidget::onCreate() {
    bindClick(*this);
}

void PrivacyWidget::onDestroy() {
    recordClose(*this);
}

void PrivacyWidget::OnBtnClickListener() {
    if (PlatUtils::isAndroid()) {
        if (KxUtils::kxTool) KxUtils::kxTool->jumpPravicy();
    } else {
        KxUtils::showPrivacyPanel(true);
    }
}

void MoreGameWidget::onCreate() {
    bindClick(*this);
}

void MoreGameWidget::onDestroy() {
    recordClose(*this);
}

void MoreGameWidget::OnBtnClickListener() {
    if (KxUtils::kxTool) KxUtils::kxTool->jumpMoreGame();
}
