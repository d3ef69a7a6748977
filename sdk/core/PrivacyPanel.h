#pragma once
// PrivacyPanel: the in-game privacy agreement. A main panel asks for consent, the content panel
// shows the full agreement as a column of page images downloaded in order into its scroll view
// with the company and contact lines below, and a check panel asks once more before a refusal
// exits the game. Consent is stored under "st_key_privacy_panel".
//
// Template nodes: "ContentPanel" (with "ContentScoView/Viewport/Content", "BtnView",
// "SubjectView" with texts "subject" and "email", and "LoadingText"), "MainPanel", "CheckPanel";
// under the scroll content a node "lastObjBu". Buttons "BtnOK", "linkDesc", "BtnCloseContent" and
// "BtnCancel" all reach OnBtnClickListener, which acts on the name of the button pressed.
#include <cstdint>
#include <string>

#include "engine/anim/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/handles.h"

class PrivacyPanel : public engine::Component {
public:
    float ratio = 1;
    std::int32_t imgCount = 8;
    float scale = 1.5f;
    std::string imgPath;
    float scrollViewHeight = 0;
    engine::NodeRef content;
    bool isLoadImage = false;
    std::string subject;
    std::string email;
    engine::NodeRef btnView, subjectView, contentPanel, mainPanel, checkPanel;
    bool isWidgetClick = false;
    std::int32_t imageLoadedCount = 0;

    PrivacyPanel();

    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

    void showContentPanel();
    engine::Routine LoadImage(std::string url, engine::NodeRef parentNode);
    void OnBtnClickListener();

    // What the loading text says once a page could not be loaded.
    static constexpr const char* LoadFailedText = "协议内容加载失败，请检查网络后重新打开";

private:
    void showAllImages(engine::Node& parent);
};
