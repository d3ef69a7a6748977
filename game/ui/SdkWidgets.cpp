/*
 * Answers each widget request with one log line; the show calls add the placement's text form, the
 * hide calls log just their name.
 */
#include "game/ui/SdkWidgets.h"

#include "engine/base/log.h"

namespace game::SdkWidgets {

void showMoreGamesWidget(const KxAdParame& placement) {
    engine::log::info("showMoreGamesWidget " + placement.ToString());
}

void showPrivacyWidget(const KxAdParame& placement) {
    engine::log::info("showPrivacyWidget " + placement.ToString());
}

void hideMoreGamesWidget() {
    engine::log::info("hideMoreGamesWidget");
}

void hidePrivacyWidget() {
    engine::log::info("hidePrivacyWidget");
}

}  // namespace game::SdkWidgets
