#pragma once
// The two SDK widgets of the main screen, components on their button nodes: the privacy widget
// opens the privacy agreement (the native page on Android, the in-game panel elsewhere) and the
// more-games widget the maker's game list.
#include "engine/scene/component.h"

class PrivacyWidget : public engine::Component {
public:
    void onCreate() override;
    void onDestroy() override;
    void OnBtnClickListener();
};

class MoreGameWidget : public engine::Component {
public:
    void onCreate() override;
    void onDestroy() override;
    void OnBtnClickListener();
};
