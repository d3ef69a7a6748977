/*
 * Runs the chest as a chain of taps, tweens and callbacks. StartInfo binds the boxes, draws the
 * prizes and starts the pulse that invites a tap. A tap is booked at once in On_boxItem_Click,
 * while Reveal plays it out and, after the third, starts updatePanel and the coin count of
 * GoldTween. From there the panel either offers its two buttons or closes by itself. openNum
 * counts the current turn and outOpenNum the whole visit, so WatchVedioCB clears the first and
 * keeps the second to tell the turns apart.
 */
#include "game/ui/OpenBoxUIPanel.h"

#include <cmath>

#include "engine/anim/tween_targets.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/ui/button.h"
#include "game/core/Counts.h"
#include "game/core/LoadMgr.h"
#include "game/core/PlayerPrefsMgr.h"
#include "game/ui/GameOverUIPanel.h"

namespace game {
namespace {

// A box's parts: the ball picture, the coin label (its child 0 is the text) and the closed box.
constexpr size_t kBallPicture = 0;
constexpr size_t kCoinLabel = 1;
constexpr size_t kClosedBox = 2;
constexpr int32_t kRedPrize = 200;

engine::ui::Button* ButtonOf(engine::Node* node) {
    return node ? node->getComponent<engine::ui::Button>() : nullptr;
}

}  // namespace

void OpenBoxUIPanel::onStart() {
    TiShi = Find("TiShi");
    if (TiShi)
        engine::tween::sequence()
            .append(engine::tween::scale(*TiShi, 0.4f, 0.3f))
            .append(engine::tween::scale(*TiShi, 0.6f, 0.3f))
            .setLoops(-1, engine::LoopType::Restart);
    StartInfo();
    ShowSkinAdverts("OpenBoxUIPanel");
}

void OpenBoxUIPanel::StartInfo() {
    Root_Key = Find("BG/Root_Key");
    Root_Box = Find("BG/Root_Box");
    OpenBox_bool = true;
    Money = Find("Money");
    ShowCounter(PlayerPrefsMgr::Instance().Money);

    VideoGet = Find("BG/GetKey_But");
    Close = Find("BG/Black");
    BindClick(VideoGet.get(), [this] { VideoGet_But(); });
    BindClick(Close.get(), [this] { Close_But(); });
    ShowButtons(false);

    if (Root_Box) {
        if (Root_Box->childCount() != kBoxes)
            engine::log::error("OpenBoxUIPanel: BG/Root_Box holds " + std::to_string(Root_Box->childCount()) +
                               " boxes instead of 9; the missing ones stay shut");
        for (int32_t i = 0; i < kBoxes; ++i)
            if (engine::Node* box = Box(i))
                BindClick(box->child(kClosedBox), [this, i] { On_boxItem_Click(i); });
    }
    UpdateAward();
    updateMultiple();
    updateProperty();
}

engine::Node* OpenBoxUIPanel::Box(int32_t index) const {
    return Root_Box ? Root_Box->child(static_cast<size_t>(index)) : nullptr;
}

void OpenBoxUIPanel::UpdateAward() {
    engine::Random& random = engine::Random::shared();
    awardballIndex = random.range(0, kBoxes);

    const PlayerPrefsMgr& profile = PlayerPrefsMgr::Instance();
    // The first skin not yet owned is the prize; if the player owns them all, index 0 stays and
    // winning it changes nothing.
    configIndex = 0;
    for (size_t i = 0; i < profile.PlayerBallSkin.size(); ++i)
        if (!profile.PlayerBallSkin[i]) {
            configIndex = static_cast<int32_t>(i);
            break;
        }

    const auto& pictures = LoadMgr::Instance().game_Image.Ball_Image;
    const std::string picture =
        static_cast<size_t>(configIndex) < pictures.size() ? pictures[static_cast<size_t>(configIndex)] : "";
    for (int32_t i = 0; i < kBoxes; ++i) {
        engine::Node* box = Box(i);
        if (i == awardballIndex) {
            // Zero coins for the skin's box lets On_boxItem_Click add the award without asking
            // which kind of prize it was.
            awardArr[static_cast<size_t>(i)] = 0;
            ShowSprite(box ? box->child(kBallPicture) : nullptr, picture);
            ShowSprite(Find("BG/BAll/_BAll"), picture);
            if (box) SetActive(box->child(kCoinLabel), false);
            continue;
        }
        const int32_t coins = random.range(1, 30) * 10;
        awardArr[static_cast<size_t>(i)] = coins;
        if (!box) continue;
        SetActive(box->child(kBallPicture), false);
        SetText(box->child(kCoinLabel), "#0", std::to_string(coins));
    }
}

void OpenBoxUIPanel::updateMultiple() {
    // At most six boxes are ever open, so a closed one is always found within one round.
    for (int32_t tried = 0; openNum < kBoxesPerTurn && tried < kBoxes; ++tried) {
        engine::Node* box = Box(boxIndex);
        itemBox = box ? box->find("Box") : nullptr;
        if (itemBox && !boxArr[static_cast<size_t>(boxIndex)]) {
            // One pulse runs per call, and its end moves boxIndex on and calls again. With box 3
            // open, the pulse on 2 is followed by one on 4. The chain stops by itself once openNum
            // reaches three, so a new turn has to start it again.
            engine::tween::sequence()
                .append(engine::tween::scale(*itemBox, maxScale, 0.2f).setEase(engine::Ease::Flash))
                .append(engine::tween::scale(*itemBox, minScale, 0.2f).setEase(engine::Ease::Flash))
                .appendCallback([this] {
                    boxIndex = (boxIndex + 1) % kBoxes;
                    updateMultiple();
                });
            return;
        }
        boxIndex = (boxIndex + 1) % kBoxes;
    }
}

void OpenBoxUIPanel::updateProperty() {
    const PlayerPrefsMgr& profile = PlayerPrefsMgr::Instance();
    ShowCounter(profile.Money);
    if (!Root_Key) return;
    for (int i = 0; i < 3; ++i)
        SetActive(Root_Key->find("#" + std::to_string(i) + "/#0"), i < profile.GameKey);
}

void OpenBoxUIPanel::ShowCounter(int32_t coins) {
    SetText(Money.get(), "Text", std::to_string(coins));
}

void OpenBoxUIPanel::ShowButtons(bool on) {
    SetActive(VideoGet.get(), on);
    SetActive(Close.get(), on);
}

void OpenBoxUIPanel::On_boxItem_Click(int32_t index) {
    SetActive(TiShi.get(), false);
    if (openNum >= kBoxesPerTurn) return;
    PlaySound("AwardClick", 1);
    const auto slot = static_cast<size_t>(index);
    if (boxArr[slot]) return;

    PlayerPrefsMgr& profile = PlayerPrefsMgr::Instance();
    // The key is spent before getArard saves, so a won skin and the key it cost are stored
    // together.
    profile.GameKey = SaturatingAdd(profile.GameKey, -1);
    boxArr[slot] = true;
    outCoin += awardArr[slot];
    engine::Node* box = Box(index);
    if (index == awardballIndex) {
        getArard();
        if (engine::Node* ball = box ? box->child(kBallPicture) : nullptr)
            engine::tween::scale(*ball, engine::Vec3(1, 1, 0), 0.5f);
    }
    updateProperty();
    // Counted before Reveal, whose last step compares openNum with the limit.
    openNum += 1;
    outOpenNum += 1;
    Reveal(index);
}

void OpenBoxUIPanel::Reveal(int32_t index) {
    engine::Node* box = Box(index);
    engine::Node* closed = box ? box->child(kClosedBox) : nullptr;
    if (!closed) return;
    // The stages follow each other through onComplete: half a second of shaking, then the lid
    // fades while the label grows for another half, then the check for the turn's end. The coins
    // were already added to outCoin at the tap.
    engine::tween::shakePosition(*closed, 0.5f, engine::Vec3(10, 10, 0), 10, 180, false, true)
        .onComplete([this, index] {
            engine::Node* opened = Box(index);
            engine::Node* lid = opened->child(kClosedBox);
            if (auto* image = ImageOf(lid)) {
                image->setSpritePath(LoadMgr::Instance().game_Image.OpenBox);
                // The fade's getter and setter hold a Ref and test it, since the image may be gone
                // before the tween ends.
                engine::Ref<engine::ui::Image> faded(image);
                engine::tween::fade(
                    *lid, [faded] { return faded ? faded->alpha() : 0.0f; },
                    [faded](float a) {
                        if (faded) faded->setAlpha(a);
                    },
                    0, 0.5f);
            }
            engine::Node* label = opened->child(kCoinLabel);
            if (!label) return;
            engine::tween::scale(*label, engine::Vec3(1, 1, 0), 0.5f).onComplete([this] {
                for (int32_t i = 0; i < kBoxes; ++i) {
                    const auto slot = static_cast<size_t>(i);
                    if (!boxArr[slot] || i == awardballIndex || awardArr[slot] < kRedPrize) continue;
                    if (auto* text = TextOf(Box(i), "#1/#0")) text->setColour({1, 0, 0, 1});
                }
                // Reveals overlap when boxes are tapped quickly, so two of them can finish with
                // openNum already at three; turnEnded_ lets the first one start the payout and the
                // others pass.
                if (openNum >= kBoxesPerTurn && !turnEnded_) updatePanel();
            });
        });
}

void OpenBoxUIPanel::getArard() {
    PlayerPrefsMgr& profile = PlayerPrefsMgr::Instance();
    profile.PlayerBallSkin[static_cast<size_t>(configIndex)] = true;
    profile.SaveGame_Data();
}

void OpenBoxUIPanel::updatePanel() {
    turnEnded_ = true;
    GoldTween();
    // Three boxes opened means the advert turn is still on offer, so the shut ones stop taking
    // taps meanwhile; six means the visit is over.
    if (outOpenNum <= 5)
        SetClosedBoxesInteractable(false);
    else
        ShowButtons(false);
}

void OpenBoxUIPanel::SetClosedBoxesInteractable(bool on) {
    for (int32_t i = 0; i < kBoxes; ++i) {
        if (boxArr[static_cast<size_t>(i)]) continue;
        engine::Node* closed = Box(i) ? Box(i)->child(kClosedBox) : nullptr;
        if (auto* button = ButtonOf(closed)) button->setInteractable(on);
        if (closed) closed->setLocalScale(minScale);
    }
}

void OpenBoxUIPanel::GoldTween() {
    engine::Node* text = Money ? Money->find("Text") : nullptr;
    if (!text) return;
    PulseCounter(
        *text,
        [this] {
            // timeNum climbs by 0.2 a pass, and Money is left alone until the end. With 100 in the
            // purse and 300 found, the counter reads 160, 220, 280, 340 and 400.
            timeNum += 0.2f;
            const float shown =
                timeNum * static_cast<float>(outCoin) + static_cast<float>(PlayerPrefsMgr::Instance().Money);
            ShowCounter(static_cast<int32_t>(std::floor(shown)));
        },
        [this] {
            // Below 1 another pass starts; after the fifth the sum is booked and saved. outCoin
            // goes back to zero so that the second turn does not pay the first turn's coins again,
            // and timeNum so that the next count starts from the bottom.
            if (timeNum < 1) return GoldTween();
            PlayerPrefsMgr& profile = PlayerPrefsMgr::Instance();
            profile.Money = SaturatingAdd(profile.Money, outCoin);
            profile.SaveGame_Data();
            ShowCounter(profile.Money);
            outCoin = 0;
            timeNum = 0;
            if (outOpenNum > 5)
                Close_But();
            else if (OpenBox_bool)
                ShowButtons(true);
        });
}

void OpenBoxUIPanel::VideoGet_But() {
    PlayClick();
    // The advert can outlast this panel, so the callbacks hold a Ref and do nothing once it is
    // empty. A failed advert leaves the turn as it was, with the buttons still up for another try.
    engine::Ref<OpenBoxUIPanel> self(this);
    ShowRewardVideo(RewardVideoCallBack(
        [self] {
            if (!self) return;
            engine::log::info("激励成功");
            ShowToast("AcquiResuccess");
            PlayBgMusic();
            self->WatchVedioCB();
        },
        [self](const std::string&) {
            if (!self) return;
            ShowToast("FailToget");
            PlayBgMusic();
        }));
}

void OpenBoxUIPanel::WatchVedioCB() {
    OpenBox_bool = false;
    SetActive(TiShi.get(), true);
    ShowButtons(false);
    PlayerPrefsMgr& profile = PlayerPrefsMgr::Instance();
    profile.GameKey = 3;
    profile.SaveGame_Data();
    SetClosedBoxesInteractable(true);
    // openNum has to be zero before updateMultiple, which does nothing at three. boxArr and
    // outOpenNum stay as they are: opened boxes remain open, and the next three taps bring
    // outOpenNum from 3 to 6.
    openNum = 0;
    turnEnded_ = false;
    updateProperty();
    updateMultiple();
}

void OpenBoxUIPanel::Close_But() {
    PlayClick();
    if (auto* result = HandOverTo<GameOverUIPanel>("GameOverUIPanel")) result->StartInFo(true);
}

}  // namespace game
