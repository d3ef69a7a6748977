// The settings panel: the three switches, muting at once, and the flags surviving a restart only
// when the panel is left by its back button.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "game/core/AudionSoundMgr.h"
#include "game/core/PlayerPrefsMgr.h"
#include "tests/game/ui/flow/ui_flow.h"

using namespace uitest;

namespace {

const std::string kSettings = "UIPanel/SetUIPanel(Clone)/#0";

class Settings : public UiFlow {
protected:
    void openSettings() {
        click("UIPanel/MainUIPanel(Clone)/Set_But");
        seconds(0.3);
        ASSERT_NE(find(kSettings), nullptr);
    }
    // The switches are children 1 to 3 of the card, and the first child of each is the mark that
    // shows it is on.
    bool markShown(int toggle) {
        return find(kSettings + "/#" + std::to_string(toggle) + "/#0")->activeSelf();
    }
};

TEST_F(Settings, SwitchesShowTheirFlagsAndMuteAtOnce) {
    // Only vibration is stored as off; the other two have no stored value and must come up
    // switched on.
    boot({"Isshake=0"});
    openSettings();
    EXPECT_TRUE(markShown(1));
    EXPECT_TRUE(markShown(2));
    EXPECT_FALSE(markShown(3)) << "vibration was off";

    auto& audio = game::AudionSoundMgr::Instance();
    click(kSettings + "/#1");
    click(kSettings + "/#2");
    EXPECT_FALSE(markShown(1));
    EXPECT_FALSE(markShown(2));
    EXPECT_TRUE(audio.music->mute());
    // Music is a single source but the effects are several, so the switch has to reach each of
    // them.
    for (const auto& effect : audio.sounds) EXPECT_TRUE(effect->mute());
    click(kSettings + "/#2");
    EXPECT_TRUE(markShown(2));
    for (const auto& effect : audio.sounds) EXPECT_FALSE(effect->mute());
}

TEST_F(Settings, FlagsLeftByTheBackButtonSurviveARestart) {
    boot();
    openSettings();
    click(kSettings + "/#1");
    click(kSettings + "/#2");
    click(kSettings + "/#3");
    click(kSettings + "/GoBack");
    seconds(0.3);
    EXPECT_EQ(find(kSettings), nullptr);
    EXPECT_NE(find("UIPanel/MainUIPanel(Clone)"), nullptr) << "back on the main screen";

    // Starts the game again on the same stored settings, so the flags read below can only have
    // come from the store.
    boot();
    const auto& profile = game::PlayerPrefsMgr::Instance();
    EXPECT_FALSE(profile.Ismusic);
    EXPECT_FALSE(profile.Issound);
    EXPECT_FALSE(profile.Isshake);
    // Checked before the panel is opened again, because the mute has to be applied at start and
    // not by the panel.
    EXPECT_TRUE(game::AudionSoundMgr::Instance().music->mute()) << "the restarted game starts muted";
    openSettings();
    EXPECT_FALSE(markShown(1));
    EXPECT_FALSE(markShown(2));
    EXPECT_FALSE(markShown(3));
}

TEST_F(Settings, FlagsAreNotStoredBeforeTheBackButton) {
    boot();
    openSettings();
    click(kSettings + "/#1");
    frames(2);
    // Restarts with the panel still open. The music flag was switched off in memory only, so the
    // new start finds it on.
    boot();
    EXPECT_TRUE(game::PlayerPrefsMgr::Instance().Ismusic);
}

}  // namespace
