#pragma once
// The key chest, the bonus screen of the sky course after a win with three keys. Nine closed
// boxes hide a ball skin and eight coin prizes; each box opened costs a key. After three boxes
// the coins found are counted into the purse and a rewarded advert may buy three more keys once;
// closing, or the end of that second turn, leads to the result screen as a win.
#include <array>
#include <cstdint>

#include "engine/base/math.h"
#include "engine/scene/handles.h"
#include "game/ui/UIPanelBase.h"

namespace game {

class OpenBoxUIPanel : public UIPanelBase {
public:
    static constexpr int32_t kBoxes = 9;
    static constexpr int32_t kBoxesPerTurn = 3;

    engine::NodeRef Root_Key;
    engine::NodeRef Money;
    engine::NodeRef VideoGet;
    engine::NodeRef Close;
    engine::NodeRef Root_Box;
    engine::Vec3 minScale{1, 1, 1};
    engine::Vec3 maxScale{1.3f, 1.3f, 1};
    std::array<bool, kBoxes> boxArr{};
    std::array<int32_t, kBoxes> awardArr{};
    int32_t openNum = 0;
    int32_t awardballIndex = 0;
    int32_t configIndex = 0;
    int32_t boxIndex = 0;
    engine::NodeRef itemBox;
    int32_t outOpenNum = 0;
    int32_t outCoin = 0;
    bool OpenBox_bool = true;
    engine::NodeRef TiShi;
    float timeNum = 0;

    void onStart() override;
    void StartInfo();
    void UpdateAward();
    void updateMultiple();
    void updateProperty();
    void On_boxItem_Click(int32_t index);
    void getArard();
    void updatePanel();
    void GoldTween();
    void VideoGet_But();
    void WatchVedioCB();
    void Close_But();

private:
    engine::Node* Box(int32_t index) const;
    void Reveal(int32_t index);
    void ShowCounter(int32_t coins);
    void ShowButtons(bool on);
    // Closed boxes take taps again (or stop taking them) and rest at their normal size.
    void SetClosedBoxesInteractable(bool on);
    bool turnEnded_ = false;
};

}  // namespace game
