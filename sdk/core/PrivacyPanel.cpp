/*
 * Runs the agreement panel from layout to the player's answer. onStart picks the page set and
 * scale from the screen's shape and fills in the company lines. Opening the content starts one
 * download routine per page, and the pages stay hidden until the last one succeeds; then
 * showAllImages reveals and stacks them. The button listener switches between the sub-panels, and
 * accepting stores consent before the waiting close handlers are run.
 */
#include "sdk/core/PrivacyPanel.h"

#include <memory>
#include <utility>

#include "engine/anim/routines.h"
#include "engine/base/log.h"
#include "engine/base/trace.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"
#include "engine/ui/text.h"
#include "sdk/core/KXLocalStorage.h"
#include "sdk/core/KxAdParame.h"
#include "sdk/core/KxConstant.h"
#include "sdk/core/KxDeploymentSettings.h"
#include "sdk/core/KxPrivacyImages.h"
#include "sdk/core/KxUiButtons.h"
#include "sdk/core/KxUtils.h"

namespace {

// Room below the pages for the company lines, the buttons and the end mark.
constexpr float kContentBelowImages = 850;
constexpr const char* kImagePath = "file/privacy/kyx/privacyImg/";

void setActive(const engine::NodeRef& node, bool on) {
    if (node) node->setActive(on);
}

void setText(engine::Node* node, const std::string& text) {
    if (engine::ui::Text* label = node != nullptr ? node->getComponent<engine::ui::Text>() : nullptr) {
        label->setText(text);
    }
}

// Returns the node's rect and adds one if it is missing, so callers can set a size without
// checking.
engine::ui::UiRect& rectOf(engine::Node& node) {
    engine::ui::UiRect* rect = node.getComponent<engine::ui::UiRect>();
    return rect != nullptr ? *rect : node.addComponent<engine::ui::UiRect>();
}

// Lays the active children out as one column from the content's top edge down, each centred
// across, in child order.
void stackColumn(engine::Node& content) {
    const float top = engine::ui::localRect(content).max.y;
    float y = top;
    for (const auto& child : content.children()) {
        // Hidden children take up no room, so whatever should appear in the column must be
        // activated before this runs.
        if (!child->activeSelf()) continue;
        const float height = engine::ui::rectSize(*child).y * child->localScale().y;
        // Positions are centres: with the top edge at 500, children 200 and 100 high land at 400
        // and 250.
        child->setLocalPosition({0, y - 0.5f * height, 0});
        y -= height;
    }
}

}  // namespace

// Sets the built-in company lines, which onStart replaces when the configuration has a "company"
// entry. The image path is still incomplete here; onStart appends the orientation prefix.
PrivacyPanel::PrivacyPanel()
    : imgPath(KxDeploymentSettings::privacyImageBaseUrl() + kImagePath),
      subject(KxDeploymentSettings::companySubject()),
      email("联系邮箱：" + KxDeploymentSettings::companyContact()) {}

void PrivacyPanel::onCreate() {
    KxBindButtons(node(), {"BtnOK", "linkDesc", "BtnCloseContent", "BtnCancel"},
                  [panel = engine::Ref<PrivacyPanel>(this)] {
                      if (panel) panel->OnBtnClickListener();
                  });
}

// The order matters: the page count, scale and path prefix must be settled before showContentPanel
// builds the page addresses from them, and the panel references must be found before it uses them.
void PrivacyPanel::onStart() {
    const float width = static_cast<float>(KxScreenWidth());
    const float height = static_cast<float>(KxScreenHeight());
    if (width > height) {
        // The count is one more than the number of pages, because the download loop starts at 1
        // and stops below it: landscape loads pages 1 to 4, and portrait, with the default of 8,
        // pages 1 to 7.
        imgCount = 5;
        // A landscape width of 1920 gives a ratio of 0.75.
        ratio = width / 1920 * 0.75f;
        imgPath += "h_";
        scale = 1.2f;
    } else {
        const float r = width / 1080;
        // Screens narrower than 1080 get 0.2 added so the panels do not shrink too far: a width of
        // 720 gives about 0.67 + 0.2 = 0.87, while 1080 gives 1.
        ratio = r < 1 ? r + 0.2f : r;
        imgPath += "p_";
    }

    contentPanel = engine::NodeRef(node().find("ContentPanel"));
    mainPanel = engine::NodeRef(node().find("MainPanel"));
    checkPanel = engine::NodeRef(node().find("CheckPanel"));
    for (const engine::NodeRef& panel : {checkPanel, mainPanel}) {
        if (panel) panel->setLocalScale({ratio, ratio, ratio});
    }
    // Opened from the widget, the panel skips the consent question and goes straight to the text.
    if (isWidgetClick) {
        setActive(mainPanel, false);
        showContentPanel();
    }

    engine::Node* panel = contentPanel.get();
    content = engine::NodeRef(panel != nullptr ? panel->find("ContentScoView/Viewport/Content") : nullptr);
    btnView = engine::NodeRef(panel != nullptr ? panel->find("BtnView") : nullptr);
    subjectView = engine::NodeRef(panel != nullptr ? panel->find("SubjectView") : nullptr);

    if (KxUtils::checkConfigHashKey("company")) {
        KxUtils::showLog("KxUtils.checkConfigHashKey(company) == true", KxLogType::Info);
        const KxJson company = KxUtils::getConfigJsonArryValue("company");
        // A named null value for the references below to bind to when a field is absent.
        const KxJson none;
        const KxJson& companySubject =
            company.is_object() && company.contains("subject") ? company["subject"] : none;
        const KxJson& companyContact =
            company.is_object() && company.contains("contact") ? company["contact"] : none;
        KxUtils::showLog("subject subject" + KxTextOf(companySubject), KxLogType::Info);
        KxUtils::showLog("subject contact" + KxTextOf(companyContact), KxLogType::Info);
        subject = KxTextOf(companySubject) + " 生效时间: 2021/11/1";
        email = KxTextOf(companyContact);
    } else {
        KxUtils::showLog("KxUtils.checkConfigHashKey(company) == false", KxLogType::Info);
    }
    if (subjectView) {
        setText(subjectView->find("subject"), subject);
        setText(subjectView->find("email"), email);
    }
}

void PrivacyPanel::onDestroy() {
    engine::trace::record("panel", {{"action", "close"}, {"name", "PrivacyPanel"}});
}

// Shows the text and starts the downloads at most once per panel; opening it again only makes it
// visible. If the content panel is missing, the flag stays unset and nothing is started.
void PrivacyPanel::showContentPanel() {
    setActive(contentPanel, true);
    if (isLoadImage || !contentPanel) return;
    isLoadImage = true;
    engine::NodeRef parent(contentPanel->find("ContentScoView/Viewport/Content"));
    for (std::int32_t n = 1; n < imgCount; ++n) {
        engine::startRoutine(*this, LoadImage(imgPath + std::to_string(n) + ".png", parent));
    }
}

// Loads one page into a hidden child of the scroll content. The address and the parent handle are
// taken by value because the routine outlives the call that started it.
engine::Routine PrivacyPanel::LoadImage(std::string url, engine::NodeRef parentNode) {
    if (!parentNode) co_return;
    // The node is made before the download, so the pages keep their order whatever order they
    // arrive in.
    engine::Node& childNode = parentNode->addChild("ChildNode");
    childNode.setActive(false);
    childNode.addComponent<engine::ui::UiRect>();
    engine::ui::RawImage& rawImage = childNode.addComponent<engine::ui::RawImage>();
    // A checked reference, because the page may be destroyed while the download is awaited. It is
    // tested again before the texture is used.
    const engine::Ref<engine::ui::RawImage> image(&rawImage);

    KxPrivacyImage downloaded;
    co_await KxPrivacyImages::Download(url, downloaded);
    // A failed page is not counted, so the total is never reached and the remaining pages stay
    // hidden behind the failure text.
    if (!downloaded.texture) {
        KxUtils::showLog("[PrivacyPanel] LoadImage #url=" + url + " #erro:" + downloaded.error,
                         KxLogType::Error);
        setText(node().find("ContentPanel/LoadingText"), LoadFailedText);
        co_return;
    }
    if (!image || !parentNode) co_return;
    imageLoadedCount += 1;
    const engine::Vec2 size{downloaded.texture->width() * scale, downloaded.texture->height() * scale};
    image->setTexture(downloaded.texture);
    rectOf(image->node()).setSize(size);
    scrollViewHeight += size.y;
    engine::ui::UiRect& parentRect = rectOf(*parentNode);
    // The content grows with each page: a first page 1000 pixels high at scale 1.5 adds 1500, so
    // the height becomes 1500 + 850 = 2350. The width is kept.
    parentRect.setSize({parentRect.size().x, scrollViewHeight + kContentBelowImages});
    engine::trace::record(
        "privacyImage",
        {{"url", url}, {"width", downloaded.texture->width()}, {"height", downloaded.texture->height()}});
    // In portrait imgCount is 8, so the seventh loaded page meets this test.
    if (imgCount == imageLoadedCount + 1) showAllImages(*parentNode);
}

// Runs once every page is in. The company lines and buttons are appended after the pages,
// "lastObjBu" is moved behind them, and only then is the column stacked, since stacking follows
// child order and active state.
void PrivacyPanel::showAllImages(engine::Node& parent) {
    if (engine::Node* loadingText = node().find("ContentPanel/LoadingText")) loadingText->destroy();
    for (const auto& child : parent.children()) child->setActive(true);
    if (subjectView) {
        subjectView->setParent(&parent, false);
        subjectView->setActive(true);
    }
    // The buttons are left out when the panel was opened from the widget, where no answer is being
    // asked for.
    if (!isWidgetClick && btnView) {
        btnView->setParent(&parent, false);
        btnView->setActive(true);
    }
    if (engine::Node* last = parent.find("lastObjBu")) last->setSiblingIndex(parent.childCount() - 1);
    stackColumn(parent);
}

void PrivacyPanel::OnBtnClickListener() {
    const std::string name = KxSelectedUiName(scene());
    KxUtils::showLog("PrivacyPanel btnName >>>" + name, KxLogType::Info);
    if (name.empty()) return;
    if (name == "BtnOK") {
        node().destroy();
        // Consent is stored before the handlers run, so a handler that calls showPrivacyPanel or
        // registers another already finds it given.
        KXLocalStorage::setIntItem(KxConstant::ST_KEY_PRIVACY_PANEL, 1);
        KxUtils::emitPrivacyEvent();
    } else if (name == "linkDesc") {
        setActive(mainPanel, false);
        showContentPanel();
    } else if (name == "BtnCloseContent") {
        // A panel opened from the widget has no question to return to, so closing the text removes
        // it altogether; otherwise the main panel comes back.
        if (isWidgetClick) {
            node().destroy();
        } else {
            setActive(mainPanel, true);
            setActive(contentPanel, false);
        }
    } else if (name == "BtnCancel") {
        setActive(mainPanel, false);
        setActive(contentPanel, false);
        // The first refusal brings up the check panel. Cancelling again while that is showing
        // exits the game.
        if (checkPanel && checkPanel->activeSelf()) {
            KxUtils::exitGame();
        } else {
            setActive(checkPanel, true);
        }
    }
}
