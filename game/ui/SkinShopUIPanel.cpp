/*
 * Runs a skin shop against three hooks supplied by the subclass: `Kind` for its constants, `Stock`
 * for the profile data and `OnShow` for the browsed index. Browsing moves `OnShow` and sends a
 * preview event, while `stock->selected`, the worn skin, changes on selecting or buying. `Stock`
 * is asked afresh in each action because the current game decides which arrays it refers to; when
 * it is empty, nothing is browsed, worn or sold.
 */
#include "game/ui/SkinShopUIPanel.h"

#include "game/core/EventMgr.h"
#include "game/core/PlayerPrefsMgr.h"
#include "game/ui/AddCoinUIPanel.h"

namespace game {

void SkinShopUIPanel::onCreate() {
    Start_Root_();
    ShowSkinAdverts(Kind().className);
}

void SkinShopUIPanel::Start_Root_() {
    Money = Find("Money");
    ShowMoney();
    BindClick(Money ? Money->find("AddMoney") : nullptr, [this] {
        PlayClick();
        AddMoney();
    });
    Buy_But = Find("Buy_But");
    Select_But = Find("Select_But");
    BindClick(Find("Bnt_Left"), [this] { Bnt_Left(); });
    BindClick(Find("Bnt_Right"), [this] { Bnt_Right(); });
    BindClick(Buy_But.get(), [this] { _Buy_But(); });
    BindClick(Select_But.get(), [this] { _Select_But(); });
    if (auto* title = ImageOf(Find("Title"))) title->setSpritePath(Kind().titleSprite);
    // The shop opens on the worn skin; without a stock the buttons keep the template's state.
    if (const auto stock = Stock()) {
        OnShow() = stock->selected;
        ShowStock();
    }
    BindClick(Find("Black"), [this] { Black(); });
}

void SkinShopUIPanel::Update_But(std::span<const bool> owned, int32_t index, int32_t selected) {
    // A negative index turns into a huge `size_t`, so the one comparison below rejects both ends
    // of the range, and such a skin counts as not owned.
    const auto at = static_cast<size_t>(index);
    if (at < owned.size() && owned[at]) {
        SetActive(Buy_But.get(), false);
        SetActive(Select_But.get(), true);
        SetActive(Select_But ? Select_But->child(0) : nullptr, index == selected);
    } else {
        SetActive(Select_But.get(), false);
        SetActive(Buy_But.get(), true);
        const auto stock = Stock();
        if (stock && at < stock->prices.size())
            SetText(Buy_But ? Buy_But->child(1) : nullptr, "", std::to_string(stock->prices[at]));
    }
}

void SkinShopUIPanel::ShowStock() {
    const auto stock = Stock();
    if (!stock) return;
    Update_But(stock->owned, OnShow(), stock->selected);
    ShowPages(static_cast<int32_t>(stock->owned.size()), OnShow());
}

// Marks beyond the number of skins are hidden: with eight marks and five skins, marks 0 to 4 stay
// and the one at `index` is lit. A stock larger than the row adds no marks.
void SkinShopUIPanel::ShowPages(int32_t count, int32_t index) {
    engine::Node* pages = Find("Pages");
    if (!pages) return;
    for (size_t i = 0; i < pages->childCount(); ++i) {
        const auto page = static_cast<int32_t>(i);
        SetActive(pages->child(i), page < count);
        SetActive(pages->child(i)->child(0), page == index);
    }
}

void SkinShopUIPanel::ShowMoney() {
    SetText(Money.get(), "Text", std::to_string(PlayerPrefsMgr::Instance().Money));
}

void SkinShopUIPanel::Bnt_Left() {
    Browse(-1);
}

void SkinShopUIPanel::Bnt_Right() {
    Browse(+1);
}

void SkinShopUIPanel::Browse(int32_t step) {
    PlayClick();
    const auto stock = Stock();
    if (!stock || stock->owned.empty()) return;
    const auto count = static_cast<int32_t>(stock->owned.size());
    // Adding `count` keeps the dividend from going negative, since C++ `%` keeps its sign: of five
    // skins, left from 0 gives (0 - 1 + 5) % 5 = 4 and right from 4 gives 10 % 5 = 0.
    OnShow() = (OnShow() + step + count) % count;
    ShowStock();
    EventMgr::Instance().Emit(Kind().previewEvent, OnShow());
}

void SkinShopUIPanel::_Select_But() {
    PlayClick();
    const auto stock = Stock();
    if (!stock) return;
    stock->selected = OnShow();
    PlayerPrefsMgr::Instance().SaveGame_Data();
    SetActive(Select_But ? Select_But->child(0) : nullptr, true);
}

void SkinShopUIPanel::_Buy_But() {
    PlaySound("AwardClick", 1);
    PlayerPrefsMgr& profile = PlayerPrefsMgr::Instance();
    if (const auto stock = Stock()) {
        const auto at = static_cast<size_t>(OnShow());
        const int price = at < stock->prices.size() ? stock->prices[at] : 0;
        if (profile.Money < price) {
            AddMoney();
        } else {
            profile.Money -= price;
            stock->selected = OnShow();
            stock->owned[at] = true;
            ShowStock();
        }
    }
    profile.SaveGame_Data();
    ShowMoney();
}

// The grant is told this shop's class and the skin on show, since the browsed index lives in this
// panel, which the hand-over destroys.
void SkinShopUIPanel::AddMoney() {
    if (auto* grant = HandOverTo<AddCoinUIPanel>("AddCoinUIPanel"))
        grant->StartInfo(Kind().className, OnShow());
}

void SkinShopUIPanel::Black() {
    if (Kind().backClicks) PlayClick();
    // A main screen that cannot open leaves the shop and its preview as they are.
    if (!CanOpen("MainUIPanel", "MainUIPanel")) return;
    // If another skin is being previewed, the worn one is sent first, so the preview is back on it
    // before the closing event.
    if (const auto stock = Stock(); stock && stock->selected != OnShow())
        EventMgr::Instance().Emit(Kind().previewEvent, stock->selected);
    EventMgr::Instance().Emit(Kind().previewEvent, std::string(Kind().closeValue));
    HandOver("MainUIPanel");
}

void SkinShopUIPanel::UpdateInFo(int32_t index) {
    OnShow() = index;
    ShowStock();
}

}  // namespace game
