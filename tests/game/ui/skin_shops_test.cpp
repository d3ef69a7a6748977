// The skin shops on the shared template: browsing with wrap-around drives the course's preview,
// buying spends coins and wears the skin, a player short of coins goes to the coin grant and
// back to the same skin, the back button returns the preview to the worn skin, and each course
// game keeps its own prices, ownership and worn skin.
#include <gtest/gtest.h>

#include "engine/storage/stored_settings.h"
#include "game/core/GameRoot_Taye.h"
#include "game/core/PlayerPrefsMgr.h"
#include "tests/game/ui/flow/ui_flow.h"

using namespace uitest;
using game::PlayerPrefsMgr;

namespace {

const std::string kShop = "UIPanel/ShopSkinUIPanel(Clone)";
const std::string kGrant = "UIPanel/AddCoinUIPanel(Clone)";

struct Shop {
    const char* button;  // on the main screen
    const char* event;   // the preview event
    const char* closeValue;
    int count;
    bool backClicks;
};
const Shop kBallShop{"PlayerSkin_But/But", "updateBall", "value_CloseBall", 4, true};
const Shop kSkyShop{"SkyBoxSkin_But/But", "updateSkyBox", "value_CloseSky", 3, false};

class SkinShops : public UiFlow {
protected:
    void open(const Shop& shop) {
        click(kMain + "/" + shop.button);
        frames(1);
        ASSERT_NE(find(kShop), nullptr);
        ASSERT_EQ(find(kMain), nullptr);
    }
    void toWaterCourse() {
        click(kMain + "/Pattern_But/But");
        ASSERT_TRUE(game::GameRoot_Taye::Is("Marivo"));
    }
    bool shown(const std::string& path) { return find(kShop + "/" + path)->activeSelf(); }
    std::string price() { return textAt(find(kShop + "/Buy_But/#1")); }
    int stored(const std::string& key) {
        return scene().service<engine::StoredSettings>()->store().getInt(key, -1);
    }
    // The preview events the shop sent with a skin index, in order: those after the first
    // opening of a shop (the course controller shows the worn sky box when it starts).
    static std::vector<int> previews(const std::vector<Json>& trace, const Shop& shop) {
        std::vector<int> shown;
        bool open = false;
        for (const auto& r : trace) {
            open = open || (r.value("kind", "") == "panel" && r.value("action", "") == "open" &&
                            r.value("name", "").find("SkinUIPanel") != std::string::npos);
            if (open && r.value("kind", "") == "event" && r.value("name", "") == shop.event &&
                r["arg"].is_number_integer())
                shown.push_back(r["arg"]);
        }
        return shown;
    }
};

class EachShop : public SkinShops, public ::testing::WithParamInterface<Shop> {};

TEST_P(EachShop, BrowsingWrapsAroundBothWaysAndPreviewsEachSkin) {
    const Shop shop = GetParam();
    boot({"Money=10"});
    open(shop);
    click(kShop + "/Bnt_Left");
    EXPECT_TRUE(shown("Buy_But")) << "the last skin is not owned";
    for (int i = 0; i < shop.count; ++i) click(kShop + "/Bnt_Right");
    click(kShop + "/Bnt_Right");
    EXPECT_TRUE(shown("Select_But")) << "skin 0 is owned from the start";
    EXPECT_TRUE(shown("Select_But/#0")) << "and worn";
    EXPECT_TRUE(shown("Pages/#0/#0"));
    EXPECT_EQ(find(kShop + "/Pages/#3")->activeSelf(), shop.count == 4);

    std::vector<int> expected{shop.count - 1};
    for (int i = 0; i <= shop.count; ++i) expected.push_back(i % shop.count);
    EXPECT_EQ(previews(finish(), shop), expected);
}

// Leaving while an unowned skin is on show turns the preview back to the worn skin, then ends it.
TEST_P(EachShop, BackReturnsThePreviewToTheWornSkinAndEndsIt) {
    const Shop shop = GetParam();
    boot({"Money=10"});
    open(shop);
    click(kShop + "/Bnt_Right");
    click(kShop + "/Bnt_Right");
    click(kShop + "/Black");
    frames(1);
    EXPECT_EQ(find(kShop), nullptr);
    EXPECT_NE(find(kMain), nullptr);
    const auto trace = finish();
    EXPECT_EQ(previews(trace, shop), (std::vector<int>{1, 2, 0}));
    const auto events = recordsOf(trace, "event", "name", shop.event);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back()["arg"], shop.closeValue);
    // The main screen's button and the two arrows click; only the ball shop's back button does.
    EXPECT_EQ(recordsOf(trace, "sound", "clip", "uiClick").size(), shop.backClicks ? 4u : 3u);
}

INSTANTIATE_TEST_SUITE_P(SkinShops, EachShop, ::testing::Values(kBallShop, kSkyShop),
                         [](const auto& test) { return std::string(test.param.event); });

TEST_F(SkinShops, BuyingWithExactlyThePriceLeavesNothingAndWearsTheSkin) {
    boot({"Money=3000"});
    open(kBallShop);
    click(kShop + "/Bnt_Right");
    EXPECT_EQ(price(), "3000");
    click(kShop + "/Buy_But");
    EXPECT_EQ(PlayerPrefsMgr::Instance().Money, 0);
    EXPECT_EQ(stored("Money"), 0);
    EXPECT_EQ(stored("PlayerBallSkin1"), 1);
    EXPECT_EQ(stored("NowPlayerBallSkin"), 1);
    EXPECT_TRUE(shown("Select_But/#0")) << "worn at once";
    EXPECT_FALSE(shown("Buy_But"));
    EXPECT_EQ(textAt(find(kShop + "/Money/Text")), "0");

    // Back with the bought skin on show: the preview stays on it.
    click(kShop + "/Black");
    EXPECT_EQ(previews(finish(), kBallShop), (std::vector<int>{1}));
}

TEST_F(SkinShops, OneCoinShortOpensTheCoinGrantWhichReturnsToTheSameSkin) {
    boot({"Money=2999"});
    open(kBallShop);
    click(kShop + "/Bnt_Right");
    click(kShop + "/Buy_But");
    frames(1);
    EXPECT_EQ(find(kShop), nullptr);
    ASSERT_NE(find(kGrant), nullptr);
    EXPECT_EQ(PlayerPrefsMgr::Instance().Money, 2999);
    EXPECT_EQ(stored("PlayerBallSkin1"), 0);

    click(kGrant + "/BG/Back_But");
    frames(1);
    ASSERT_NE(find(kShop), nullptr);
    EXPECT_TRUE(shown("Buy_But")) << "skin 1 on show again";
    EXPECT_EQ(price(), "3000");
    EXPECT_TRUE(shown("Pages/#1/#0"));
    const auto trace = finish();
    EXPECT_EQ(previews(trace, kBallShop), (std::vector<int>{1})) << "the preview still shows skin 1";
    EXPECT_TRUE(recordsOf(trace, "event", "arg", "value_CloseBall").empty()) << "the preview goes on";
}

TEST_F(SkinShops, SelectingAnOwnedSkinWearsItAndSavesAtOnce) {
    boot({"PlayerBallSkin2=1"});
    open(kBallShop);
    click(kShop + "/Bnt_Right");
    EXPECT_TRUE(shown("Buy_But"));
    click(kShop + "/Bnt_Right");
    EXPECT_TRUE(shown("Select_But"));
    EXPECT_FALSE(shown("Select_But/#0")) << "owned but not worn";
    click(kShop + "/Select_But");
    EXPECT_TRUE(shown("Select_But/#0"));
    EXPECT_EQ(stored("NowPlayerBallSkin"), 2);
}

// Every unowned skin's price tag, in both course games; skin 0 is owned in each.
TEST_F(SkinShops, EachCourseGameHasItsOwnPrices) {
    const struct {
        bool water;
        Shop shop;
        std::vector<std::string> prices;  // of skins 1, 2, ...
    } cases[] = {
        {false, kBallShop, {"3000", "4500", "6000"}},
        {true, kBallShop, {"2500", "3500", "5500"}},
        {false, kSkyShop, {"2500", "5000"}},
        {true, kSkyShop, {"3500", "4500"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.shop.event) + (c.water ? " water" : " sky"));
        boot({"GamePass=12", "IS_Tishi=0"});
        if (c.water) toWaterCourse();
        open(c.shop);
        for (const auto& expected : c.prices) {
            click(kShop + "/Bnt_Right");
            EXPECT_TRUE(shown("Buy_But"));
            EXPECT_EQ(price(), expected);
        }
    }
}

TEST_F(SkinShops, TheWaterCourseOwnsAndWearsApartFromTheSkyCourse) {
    boot({"GamePass=12", "IS_Tishi=0", "Money=3500"});
    toWaterCourse();
    open(kBallShop);
    click(kShop + "/Bnt_Right");
    click(kShop + "/Bnt_Right");
    click(kShop + "/Buy_But");
    EXPECT_EQ(stored("Money"), 0);
    EXPECT_EQ(stored("PlayerBallSkin_Water2"), 1);
    EXPECT_EQ(stored("NowPlayerBallSkin_Water"), 2);
    EXPECT_EQ(stored("PlayerBallSkin2"), 0);
    EXPECT_EQ(stored("NowPlayerBallSkin"), 0);

    // Back on the sky course its shop still sells skin 2.
    click(kShop + "/Black");
    click(kMain + "/Pattern_But/But");
    ASSERT_TRUE(game::GameRoot_Taye::Is("Altrix"));
    open(kBallShop);
    EXPECT_TRUE(shown("Select_But/#0")) << "the sky course wears skin 0";
    click(kShop + "/Bnt_Right");
    click(kShop + "/Bnt_Right");
    EXPECT_TRUE(shown("Buy_But"));
    EXPECT_EQ(price(), "4500");
}

}  // namespace
