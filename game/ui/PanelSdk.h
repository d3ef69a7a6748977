#pragma once
// What the screens ask of the platform SDK: banners, interstitials, rewarded videos, the two SDK
// widgets and the level reports. The SDK's advertising and analytics libraries are not in the
// build yet, so each request is written to the log; a rewarded video is granted at once, as the
// SDK's closed-ad mode does. `RewardVideoAgent` is where the ad manager's showReardVideoAd plugs in.
#include <functional>
#include <string>

#include "engine/scene/handles.h"

namespace game {

// Exactly one of the two runs, once, when the advert is over.
struct RewardVideoCallBack {
    std::function<void()> onSuccess;
    std::function<void(const std::string&)> onFail;
};

// Where an SDK widget sits: -1 leaves a side free.
struct WidgetPlacement {
    engine::NodeRef parent;
    float scale = 1;
    float left = -1, top = -1, right = -1, bottom = -1;
};

struct PanelSdk {
    // Shows a rewarded video and answers through the callback; empty: granted at once.
    static inline std::function<void(RewardVideoCallBack)> RewardVideoAgent;

    static void showReardVideoAd(RewardVideoCallBack callBack);
    static void showBannerAd(int location);
    static void showIntersititialAd(int location);
    static void showMoreGamesWidget(const WidgetPlacement& placement);
    static void showPrivacyWidget(const WidgetPlacement& placement);
    static void hideMoreGamesWidget();
    static void hidePrivacyWidget();

    // Level reports: start, win and loss of a level of a course game.
    static void GameStart(int level, const std::string& gameName);
    static void GameWin(int level, const std::string& gameName);
    static void GameFail(int level, const std::string& gameName);
};

}  // namespace game
