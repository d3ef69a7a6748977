#pragma once
// The loading screen: launches the SDK, fills its bar in two seconds and, once the loaders are
// done, asks for the player's consent to the privacy agreement (a stored consent answers at once),
// then builds the game root of the running course and opens the main screen.
#include "engine/scene/component.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

class LoadingUIPanel : public engine::Component {
public:
    engine::Ref<engine::ui::Image> Loading;
    engine::Ref<engine::ui::Text> _Text;
    float _float = 0;
    int _int = 0;
    bool iSgame = false;
    // The privacy panel is open over the loading screen: start-up waits for its close.
    bool isAskingPrivacy = false;
    bool isCourseStarted = false;

    void onCreate() override;
    void onUpdate() override;
    void onDestroy() override;
    void PlayeGame();

private:
    void StartCourse();
};

// Instantiates a course's root template and attaches its controller by type name; null when the
// template is missing.
engine::Node* BuildGameRoot(engine::Scene& scene, const char* templateName, const char* controller);

// Instantiates a screen template under "UIPanel" and attaches the screen's behaviour.
engine::Node* OpenPanel(engine::Scene& scene, const std::string& templatePath, const char* behaviour);

// A decimal integer configuration value; an error line naming the key and the default otherwise.
int ConfigInt(const char* key, const char* def);

}  // namespace game
