/*
 * Ties banner and interstitial requests to a node being enabled; while KxUtils::adManager is null
 * the request is dropped, not queued.
 */
#include "sdk/ads/KxAdRequestComponents.h"

#include "sdk/ads/KxAdManager.h"
#include "sdk/core/KxUtils.h"

void bannerad::onEnable() {
    if (KxUtils::adManager) KxUtils::adManager->showBannerAd(pos);
}

void bannerad::onDisable() {
    if (KxUtils::adManager) KxUtils::adManager->hideBannerAd();
}

void insterad::onEnable() {
    if (KxUtils::adManager) KxUtils::adManager->showIntersititialAd(pos);
}
