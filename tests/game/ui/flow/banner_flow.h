#pragma once
// The game's panels with the banner advert on screen: the packaged SDK configuration shows a
// banner on the main screen and on every panel that asks for one, and it stays up through the
// panels that do not, so every panel a player can reach is visited with it, on either course.
#include <functional>
#include <string>

#include "tests/game/ui/flow/ui_flow.h"

namespace uitest {

enum class Course { Sky, Water };

class BannerFlow : public UiFlow {
protected:
    static constexpr const char* kBanner = "UIPanel/NativeBannerAd(Clone)";

    // Plays through every panel of the course's screens; `visit` runs once per panel state with
    // a short name for the state and the path of the panel's node. The water course is open, so
    // its flow has no locked-course notice.
    void everyPanelWithTheBanner(
        Course course, const std::function<void(const std::string& state, const std::string& panel)>& visit);

private:
    // An interstitial the panel asked for covers it; the player closes it.
    void closeInterstitial();
    void leaveBy(const std::string& button);
};

}  // namespace uitest
