/*
 * Carries the opening, replacing and decorating that the screens share. A screen name goes through
 * `PanelPath` to a template path, `CanOpen` verifies path, template and behaviour, and `OpenPanel`
 * builds the node; `HandOver` removes the old screen between the check and the opening. The small
 * node helpers accept a null node, and `SetText` and `BindClick` log the gap instead of stopping.
 * Adverts go through `AdManager`, which may return null. Opening needs a current scene and a
 * loaded catalogue.
 */
#include "game/ui/UIPanelBase.h"

#include "engine/anim/tween_targets.h"
#include "engine/base/log.h"
#include "engine/base/trace.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene.h"
#include "engine/scene/template.h"
#include "engine/ui/button.h"
#include "game/core/AudionSoundMgr.h"
#include "game/core/GameRoot_Taye.h"
#include "game/core/LoadMgr.h"
#include "game/core/LoadingUIPanel.h"
#include "game/ui/TipsUIPanel.h"
#include "sdk/ads/KxAdManager.h"
#include "sdk/core/KxUtils.h"

namespace game {
namespace {

// The catalogue entry of a screen by its name; null for names the catalogue lacks.
const std::string* PanelPath(const Game_UIPanel& c, const std::string& name) {
    // The skin shops are listed once, by their common template; their class names are not found
    // here and serve as behaviours instead.
    const std::pair<const char*, const std::string*> entries[] = {
        {"MainUIPanel", &c.MainUIPanel},
        {"LoadingUIPanel", &c.LoadingUIPanel},
        {"SetUIPanel", &c.SetUIPanel},
        {"PauseUIPanel", &c.PauseUIPanel},
        {"OpenBoxUIPanel", &c.OpenBoxUIPanel},
        {"UnlockUIPanel", &c.UnlockUIPanel},
        {"GameUIPanel", &c.GameUIPanel},
        {"GameOverUIPanel", &c.GameOverUIPanel},
        {"AddCoinUIPanel", &c.AddCoinUIPanel},
        {"CoinTweenUIPanel", &c.CoinTweenUIPanel},
        {"TurntableUIPanel", &c.TurntableUIPanel},
        {"PatternUIPanel", &c.PatternUIPanel},
        {"ShopSkinUIPanel", &c.ShopSkinUIPanel},
        {"TipsUIPanel", &c.TipsUIPanel},
        {"TipsMaxPassUIPanel", &c.TipsMaxPassUIPanel},
        {"ADUIPanel", &c.ADUIPanel},
    };
    for (const auto& [entry, path] : entries)
        if (name == entry) return path;
    return nullptr;
}

}  // namespace

void TracePanelClosed(const engine::Component& panel) {
    engine::trace::record("panel", {{"action", "close"}, {"name", panel.typeName()}});
}

void UIPanelBase::onDestroy() {
    TracePanelClosed(*this);
}

bool UIPanelBase::GoesWithTheUiRoot() const {
    // The walk begins at the parent: a destroy request on the panel's own node does not count, one
    // on an ancestor does.
    for (const engine::Node* up = node().parent(); up; up = up->parent())
        if (up->destroyRequested()) return true;
    return false;
}

engine::ui::Text* TextOf(engine::Node* node, std::string_view path) {
    engine::Node* target = node && !path.empty() ? node->find(path) : node;
    return target ? target->getComponent<engine::ui::Text>() : nullptr;
}

void SetText(engine::Node* node, std::string_view path, const std::string& text) {
    if (engine::ui::Text* label = TextOf(node, path))
        label->setText(text);
    else
        engine::log::error("no text at " + (node ? node->name() : std::string("?")) + "/" +
                           std::string(path));
}

engine::ui::Image* ImageOf(engine::Node* node) {
    return node ? node->getComponent<engine::ui::Image>() : nullptr;
}

void BindClick(engine::Node* node, std::function<void()> handler) {
    auto* button = node ? node->getComponent<engine::ui::Button>() : nullptr;
    if (!button) {
        engine::log::error("no button on " + (node ? node->name() : std::string("a missing node")));
        return;
    }
    button->onClick(std::move(handler));
}

void SetActive(engine::Node* node, bool on) {
    if (node) node->setActive(on);
}

void ShowSprite(engine::Node* node, const std::string& spritePath) {
    engine::ui::Image* image = ImageOf(node);
    if (!image) return;
    image->setSpritePath(spritePath);
    image->setNativeSize();
}

engine::Node* UIPanelBase::HandOver(const std::string& panelName, const char* behaviour) {
    return game::HandOver(*this, panelName, behaviour);
}

// The check comes before the destroy, so a refused target returns null and leaves `from` in place.
// With no `behaviour` given, the panel name serves as one: "MainUIPanel" opens with the behaviour
// of that name.
engine::Node* HandOver(engine::Component& from, const std::string& panelName, const char* behaviour) {
    if (!behaviour) behaviour = panelName.c_str();
    if (!CanOpen(panelName, behaviour)) return nullptr;
    from.node().destroy();
    return OpenUIPanel(panelName, behaviour);
}

// Tests in the order the opening needs them, with one logged error at the first failure: a path in
// the catalogue, a template that loads from it, a registered behaviour. No screen is built, so
// callers can ask before giving up the one they have.
bool CanOpen(const std::string& panelName, const char* behaviour) {
    const std::string* path = PanelPath(LoadMgr::Instance().game_UIPanel, panelName);
    if (!path || path->empty()) {
        engine::log::error("no template for " + panelName + " in the UI catalogue");
        return false;
    }
    if (!engine::Scene::current()->resources().load<engine::Template>(*path)) {
        engine::log::error(panelName + " cannot open: its template " + *path + " is missing or broken");
        return false;
    }
    if (!engine::ComponentRegistry::shared().find(behaviour)) {
        engine::log::error(panelName + " cannot open: no behaviour " + behaviour);
        return false;
    }
    return true;
}

engine::Node* OpenUIPanel(const std::string& panelName) {
    return OpenUIPanel(panelName, panelName.c_str());
}

engine::Node* OpenUIPanel(const std::string& panelName, const char* behaviour) {
    // A pass here means that `PanelPath` found an entry, so the dereference below has a target.
    if (!CanOpen(panelName, behaviour)) return nullptr;
    return OpenPanel(*engine::Scene::current(), *PanelPath(LoadMgr::Instance().game_UIPanel, panelName),
                     behaviour);
}

// The old root is destroyed before its replacement is built. The new name is stored before `Is` is
// asked, since the answer picks the root and scene names; a game other than Marivo gets the plain
// pair.
void SwitchCourse(const char* gameName) {
    if (engine::Node* root = GameRoot_Taye::GameRoot.get()) root->destroy();
    GameRoot_Taye::NowGameName = gameName;
    const bool water = GameRoot_Taye::Is(GameName::Marivo);
    GameRoot_Taye::GameRoot = BuildGameRoot(*engine::Scene::current(), water ? "GameRoot_Water" : "GameRoot",
                                            water ? "Game_Scene_Water" : "Game_Scene");
}

KxAdManager* AdManager() {
    if (!KxUtils::adManager) engine::log::error("no ad manager: the SDK has not made one");
    return KxUtils::adManager.get();
}

void ShowRewardVideo(RewardVideoCallBack callBack) {
    if (KxAdManager* ads = AdManager()) return ads->showReardVideoAd(std::move(callBack));
    // With no manager the failure is reported at once, so a caller that hid its buttons for the
    // video can restore them.
    if (callBack.onFail) callBack.onFail("no ad manager");
}

void ShowSkinAdverts(const std::string& panelClass) {
    KxAdManager* ads = AdManager();
    if (!ads) return;
    ads->showBannerAd(KxAdLocation::Skin);
    // The interstitial is switched per screen: `SetUIPanel` reads the key
    // "isInterstitial_SetUIPanel", and a value other than exactly "true" leaves just the banner.
    if (KxUtils::getConfigStrValue("isInterstitial_" + panelClass, "") == "true")
        ads->showIntersititialAd(KxAdLocation::Skin);
}

void ShowToast(const std::string& kind) {
    if (auto* tips = OpenUIPanelAs<TipsUIPanel>("TipsUIPanel")) tips->StartInfo(kind);
}

// Scales the text to 0.7, runs `atPeak`, then scales it to 0.6 and runs `done`, each move taking
// 0.1 s. The node is held by a reference, as it may be gone after the first move: `atPeak` still
// runs then, but the second move and `done` do not.
void PulseCounter(engine::Node& text, std::function<void()> atPeak, std::function<void()> done) {
    engine::NodeRef target(&text);
    engine::tween::scale(text, engine::Vec3(0.7f, 0.7f, 0), 0.1f)
        .onComplete([target, atPeak = std::move(atPeak), done = std::move(done)] {
            if (atPeak) atPeak();
            if (!target) return;
            auto back = engine::tween::scale(*target, engine::Vec3(0.6f, 0.6f, 0), 0.1f);
            if (done) back.onComplete(done);
        });
}

void PlaySound(std::string_view clipName, float volume) {
    AudionSoundMgr::Instance().Play_Sound(AudionSoundMgr::LoadClip(clipName), false, volume);
}

void PlayClick() {
    PlaySound("uiClick", 1);
}

void PlayBgMusic() {
    AudionSoundMgr::Instance().Play_Music(AudionSoundMgr::LoadClip("BgMusic"), true);
}

}  // namespace game
