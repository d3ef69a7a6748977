/*
 * Answers advert, widget and level-report calls with log lines; the rewarded advert alone goes
 * further, passing its callbacks to RewardVideoAgent when one is set. Two local helpers give the
 * widget and level lines their common wording.
 */
#include "game/ui/PanelSdk.h"

#include <cstdio>

#include "engine/base/log.h"

namespace game {
namespace {

std::string placementText(const WidgetPlacement& p) {
    char text[96];
    // snprintf cuts the text at 95 characters plus the terminator, so extreme numbers shorten the
    // line rather than overrun the buffer.
    std::snprintf(text, sizeof text, "scale %g left %g top %g right %g bottom %g", p.scale, p.left, p.top,
                  p.right, p.bottom);
    return text;
}

void levelReport(const char* kind, int level, const std::string& gameName) {
    engine::log::info(std::string("[RbAnalytics] --- ") + kind + ": level " + std::to_string(level) +
                      " game " + gameName);
}

}  // namespace

void PanelSdk::showReardVideoAd(RewardVideoCallBack callBack) {
    engine::log::info("showReardVideoAd");
    if (RewardVideoAgent) return RewardVideoAgent(std::move(callBack));
    // With no agent the reward is granted at once, before this call returns, so a caller must have
    // its state ready before asking. An empty onSuccess is skipped.
    if (callBack.onSuccess) callBack.onSuccess();
}

void PanelSdk::showBannerAd(int location) {
    engine::log::info("showBannerAd " + std::to_string(location));
}

void PanelSdk::showIntersititialAd(int location) {
    engine::log::info("showIntersititialAd " + std::to_string(location));
}

void PanelSdk::showMoreGamesWidget(const WidgetPlacement& placement) {
    engine::log::info("showMoreGamesWidget " + placementText(placement));
}

void PanelSdk::showPrivacyWidget(const WidgetPlacement& placement) {
    engine::log::info("showPrivacyWidget " + placementText(placement));
}

void PanelSdk::hideMoreGamesWidget() {
    engine::log::info("hideMoreGamesWidget");
}

void PanelSdk::hidePrivacyWidget() {
    engine::log::info("hidePrivacyWidget");
}

void PanelSdk::GameStart(int level, const std::string& gameName) {
    levelReport("GameStart", level, gameName);
}

void PanelSdk::GameWin(int level, const std::string& gameName) {
    levelReport("GameWin", level, gameName);
}

void PanelSdk::GameFail(int level, const std::string& gameName) {
    levelReport("GameFail", level, gameName);
}

}  // namespace game
