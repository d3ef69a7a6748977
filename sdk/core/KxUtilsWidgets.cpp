// KxUtils: the privacy and more-games widgets, the placement of SDK nodes by margins, and the
// privacy agreement panel with its close handlers.
#include <utility>

#include "engine/base/log.h"
#include "engine/base/trace.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/rect.h"
#include "sdk/core/KXLocalStorage.h"
#include "sdk/core/KxConstant.h"
#include "sdk/core/KxUtils.h"
#include "sdk/core/PrivacyPanel.h"

namespace {

// Initial template paths, kept apart from the mutable KxUtils members so that resetWidgetTemplates
// can restore them.
constexpr const char* kMoreGamesWidgetTemplate = "SdkViews/MoreGameWidget";
constexpr const char* kPrivacyWidgetTemplate = "SdkViews/PrivacyWidget";
constexpr const char* kPrivacyPanelTemplate = "SdkViews/PrivacyPanel";

// Gives null both when no scene is current and when the scene has no "UIPanel" node, so callers
// have to check the result.
engine::Node* uiPanel() {
    engine::Scene* scene = engine::Scene::current();
    return scene != nullptr ? scene->find("UIPanel") : nullptr;
}

// The texts that tell the two widgets apart in the log.
struct WidgetKind {
    const char* showLine;
    const char* noTemplateLine;
};

constexpr WidgetKind privacyKind{"ShowPrivacyWidget #adParame=", "erro , 隐私协议挂件预制体不存在！"};
constexpr WidgetKind moreGamesKind{"showMoreGamesWidget #adParame=", "erro , 更多游戏挂件预制体不存在！"};

// Shared path of both widgets: log the request, reject missing parameters, ask the widget's
// switch, instantiate the template, then replace the live widget and place it. `live` is the
// KxUtils member that remembers the widget on screen, so at most one widget of each kind is
// tracked.
void showWidget(const WidgetKind& kind, const std::optional<KxAdParame>& adParame, bool (*switchedOn)(),
                const std::string& templatePath, engine::NodeRef& live) {
    // Logged before any check, so a refused call still leaves a line, with "null" standing for
    // missing parameters.
    KxUtils::showLog(kind.showLine + (adParame ? adParame->ToString() : std::string("null")),
                     KxLogType::Info);
    if (!adParame) {
        KxUtils::showLog("erro , 传入节点的参数异常", KxLogType::Info);
        return;
    }
    if (!switchedOn()) return;
    // A parent in the parameters wins over UIPanel. setNodeTransform makes the same choice, so the
    // two have to stay in step.
    engine::Node* parent = adParame->parent ? adParame->parent.get() : uiPanel();
    engine::Node* widget = templatePath.empty() || parent == nullptr
                               ? nullptr
                               : parent->scene().instantiate(templatePath, parent);
    if (widget == nullptr) {
        KxUtils::showLog(kind.noTemplateLine, KxLogType::Info);
        return;
    }
    // The old widget goes only once its successor exists. A missing template or parent returns
    // above and leaves the widget already on screen in place.
    if (live) live->destroy();
    live = engine::NodeRef(widget);
    engine::trace::record("widget", {{"action", "show"}, {"name", widget->name()}});
    KxUtils::setNodeTransform(*widget, *adParame);
}

// The configuration is read only after checkCommonIsInit succeeds. A switch that is off is logged
// with the widget's own line, while a failed init check adds no line here.
bool widgetSwitchedOn(const char* key, const char* offLine) {
    if (!KxUtils::checkCommonIsInit()) return false;
    const bool on = KxUtils::getConfigBooleanValue(key, false);
    if (!on) KxUtils::showLog(offLine, KxLogType::Info);
    return on;
}

// With openAd off this returns before touching `live`, so a widget shown earlier stays. Otherwise
// the reference is cleared even if there was nothing to destroy, which makes repeated calls
// harmless.
void hideWidget(const char* line, engine::NodeRef& live) {
    if (!KxUtils::openAd) return;
    KxUtils::showLog(line, KxLogType::Info);
    if (live) live->destroy();
    live.reset();
}

}  // namespace

// These paths can be changed at run time. An empty path is treated like a missing template: the
// show call logs it and creates nothing.
std::string KxUtils::moreGamesWidgetTemplate = kMoreGamesWidgetTemplate;
std::string KxUtils::privacyWidgetTemplate = kPrivacyWidgetTemplate;
std::string KxUtils::privacyPanelTemplate = kPrivacyPanelTemplate;

void KxUtils::resetWidgetTemplates() {
    moreGamesWidgetTemplate = kMoreGamesWidgetTemplate;
    privacyWidgetTemplate = kPrivacyWidgetTemplate;
    privacyPanelTemplate = kPrivacyPanelTemplate;
}

bool KxUtils::isShowPrivacyWidget() {
    return widgetSwitchedOn("is_privacy", "warn:用户协议挂件组件不显示！");
}

bool KxUtils::isShowMoreGamesWidget() {
    return widgetSwitchedOn("is_more_game", "warn:更多游戏挂件组件不显示！");
}

void KxUtils::showPrivacyWidget(const std::optional<KxAdParame>& adParame) {
    if (!openAd) return;
    showWidget(privacyKind, adParame, &isShowPrivacyWidget, privacyWidgetTemplate, privacyWidget);
}

void KxUtils::showMoreGamesWidget(const std::optional<KxAdParame>& adParame) {
    if (!openAd) return;
    showWidget(moreGamesKind, adParame, &isShowMoreGamesWidget, moreGamesWidgetTemplate, moreGamesWidget);
}

void KxUtils::hidePrivacyWidget() {
    hideWidget("隐藏隐私协议挂件！", privacyWidget);
}

void KxUtils::hideMoreGamesWidget() {
    hideWidget("warn:隐藏更多游戏挂件！", moreGamesWidget);
}

// Turns edge margins into an offset from the parent's centre, with y pointing up. A negative
// margin means unset; top wins over bottom and left over right, and an axis with neither set is
// centred. The node's size is multiplied by the scale, so margins are measured to its scaled edge.
void KxUtils::setNodeTransform(engine::Node& node, const KxAdParame& p) {
    engine::Node* parent = p.parent ? p.parent.get() : uiPanel();
    if (parent == nullptr) {
        engine::log::error("setNodeTransform: 没有 UIPanel 节点，" + node.name() + " 未放置");
        return;
    }
    node.setParent(parent, false);
    const engine::Vec2 parentSize = engine::ui::rectSize(*parent);
    const engine::Vec2 nodeSize = engine::ui::rectSize(node);
    const float s = p.scale;
    float y = 0;
    if (p.top >= 0) {
        // With a parent 1000 high, a node 100 high, scale 1 and top 20, y = 500 - 50 - 20 = 430. A
        // bottom margin of 20 gives the mirror image, -430.
        y = 0.5f * parentSize.y - 0.5f * nodeSize.y * s - p.top;
    } else if (p.bottom >= 0) {
        y = -(0.5f * parentSize.y - 0.5f * nodeSize.y * s - p.bottom);
    }
    float x = 0;
    if (p.left >= 0) {
        // With a parent 600 wide, a node 100 wide, scale 2 and left 10, x = 10 + 100 - 300 = -190.
        // A right margin of 10 gives 190.
        x = p.left + 0.5f * nodeSize.x * s - 0.5f * parentSize.x;
    } else if (p.right >= 0) {
        x = 0.5f * parentSize.x - 0.5f * nodeSize.x * s - p.right;
    }
    node.setLocalScale({s, s, s});
    node.setLocalPosition({x, y, 0});
}

// Opens the panel unless consent is already stored and the call did not come from the privacy
// widget. In that case the close handlers run at once, as if the player had just agreed. A widget
// click opens it regardless of consent, so the text can be read again.
void KxUtils::showPrivacyPanel(bool isPrivacyWidgetClick) {
    if (!openAd) return;
    const std::int32_t privacyIsOk = KXLocalStorage::getIntItem(KxConstant::ST_KEY_PRIVACY_PANEL, -1);
    showLog("[showPrivacyPanel] #privacyIsOk=" + std::to_string(privacyIsOk), KxLogType::Info);
    if (privacyIsOk > 0 && !isPrivacyWidgetClick) {
        emitPrivacyEvent();
        return;
    }
    engine::Node* parent = uiPanel();
    engine::Node* panel = privacyPanelTemplate.empty() || parent == nullptr
                              ? nullptr
                              : parent->scene().instantiate(privacyPanelTemplate, parent);
    if (panel == nullptr) {
        showLog("隐私协议弹窗预制体不存在！", KxLogType::Info);
        return;
    }
    if (privacyPanel) privacyPanel->destroy();
    privacyPanel = engine::NodeRef(panel);
    if (PrivacyPanel* component = panel->getComponent<PrivacyPanel>()) {
        // PrivacyPanel::onStart reads this flag to decide whether to go straight to the agreement
        // text, so it has to be set before the panel starts.
        component->isWidgetClick = isPrivacyWidgetClick;
    } else {
        engine::log::error(panel->name() + " 没有 PrivacyPanel 组件");
    }
    panel->setParent(parent, false);
    panel->setLocalScale({1, 1, 1});
    panel->setLocalPosition({0, 0, 0});
    engine::trace::record("panel", {{"action", "open"}, {"name", "PrivacyPanel"}});
}

// Queues the handler while no positive consent value is stored; the default of -1 counts as no
// consent. Once consent exists the handler runs immediately and is not kept.
void KxUtils::registerPrivacyPanelCloseEvent(std::function<void()> action) {
    const std::int32_t privacyIsOk = KXLocalStorage::getIntItem(KxConstant::ST_KEY_PRIVACY_PANEL, -1);
    showLog("[registerPrivacyPanelCloseEvent] #privacyIsOk=" + std::to_string(privacyIsOk), KxLogType::Info);
    if (privacyIsOk <= 0) {
        privacyPanelCloseEvents.push_back(std::move(action));
    } else if (action) {
        action();
    }
}

void KxUtils::emitPrivacyEvent() {
    showLog("隐私弹窗关闭！ ", KxLogType::Info);
    // A handler may register another; that one waits for the next close.
    std::vector<std::function<void()>> handlers = std::exchange(privacyPanelCloseEvents, {});
    // The member list was emptied first, so each handler runs once, and a registration made from
    // inside a handler cannot invalidate this loop. Empty functions may have been queued and are
    // skipped.
    for (const auto& handler : handlers) {
        if (handler) handler();
    }
}
