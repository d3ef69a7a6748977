#pragma once
// What every screen of the game shares: the close record in the trace when its node goes, the
// lookups of its texts, images and buttons by path, opening other screens from the UI catalogue
// and the click sound.
#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "sdk/ads/KxAdTypes.h"

class KxAdManager;

namespace game {

// Writes the trace's "panel" close record of a screen's behaviour.
void TracePanelClosed(const engine::Component& panel);

class UIPanelBase : public engine::Component {
public:
    void onDestroy() override;

protected:
    engine::Node* Find(std::string_view path) const { return node().find(path); }
    // Closing a screen: its node goes at the end of the frame.
    void Close() { node().destroy(); }
    // True while the screen goes down together with the UI root (the scene ending), not by its
    // own closing: a screen must not open another one then.
    bool GoesWithTheUiRoot() const;
    // HandOver (below) from this screen.
    engine::Node* HandOver(const std::string& panelName, const char* behaviour = nullptr);
    template <class T>
    T* HandOverTo(const std::string& panelName) {
        engine::Node* panel = HandOver(panelName);
        return panel ? panel->getComponent<T>() : nullptr;
    }
};

// The text on a node, or on its child at a path ("" is the node itself); null when absent.
engine::ui::Text* TextOf(engine::Node* node, std::string_view path = {});
void SetText(engine::Node* node, std::string_view path, const std::string& text);
engine::ui::Image* ImageOf(engine::Node* node);
// Binds a click handler to the button on a node; logs when there is none.
void BindClick(engine::Node* node, std::function<void()> handler);
void SetActive(engine::Node* node, bool on);
// Shows a sprite of the image catalogue on the image of a node, at the sprite's pixel size.
void ShowSprite(engine::Node* node, const std::string& spritePath);

// True when the screen of the UI catalogue with that name can open with that behaviour: its
// template loads and the behaviour exists. Logs, with the template's path, why it cannot.
bool CanOpen(const std::string& panelName, const char* behaviour);
// Hands the player over from the screen of `from` to another screen of the UI catalogue (with
// the behaviour of its name or another one): the first closes only when the other can open, so a
// template that is missing or broken leaves the player where they were. Null when they stay.
engine::Node* HandOver(engine::Component& from, const std::string& panelName,
                       const char* behaviour = nullptr);
// Opens the screen of the UI catalogue with that name under "UIPanel" with the behaviour of the
// same name (or another behaviour); null (logged with the path) when it cannot open.
engine::Node* OpenUIPanel(const std::string& panelName);
engine::Node* OpenUIPanel(const std::string& panelName, const char* behaviour);
template <class T>
T* OpenUIPanelAs(const std::string& panelName) {
    engine::Node* panel = OpenUIPanel(panelName);
    return panel ? panel->getComponent<T>() : nullptr;
}

// Replaces the running course by another (GameName::Altrix or Marivo): the current game root
// goes, the course's name is set and its root is built with its level controller.
void SwitchCourse(const char* gameName);

// The SDK's ad manager; null (logged) before the SDK has made one.
KxAdManager* AdManager();
// A rewarded video through the ad manager; without one it fails at once.
void ShowRewardVideo(RewardVideoCallBack callBack);

// The banner of the panels at the Skin location, and their interstitial when the configuration
// value "isInterstitial_" + panel class name reads "true".
void ShowSkinAdverts(const std::string& panelClass);

// A toast of a kind ("AcquiResuccess", "FailToget", ...) over the current screen.
void ShowToast(const std::string& kind);

// One pulse of a coin counter's text: up to 0.7 in 0.1 s, then `atPeak` (which shows the next
// figure), back to 0.6 in 0.1 s, then `done`. A counter that goes meanwhile ends the pulse.
void PulseCounter(engine::Node& text, std::function<void()> atPeak, std::function<void()> done = {});

// Plays a clip of the sound catalogue once.
void PlaySound(std::string_view clipName, float volume);
// The button click: "uiClick" once at volume 1.
void PlayClick();
void PlayBgMusic();

}  // namespace game
