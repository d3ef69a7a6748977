/*
 * Finds buttons by exact node name and reads the pressed one from the scene's UI service; a scene
 * without that service gives the same empty name as no selection.
 */
#include "sdk/core/KxUiButtons.h"

#include <algorithm>

#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"

std::string KxSelectedUiName(engine::Scene& scene) {
    const engine::ui::UiSystem* ui = scene.service<engine::ui::UiSystem>();
    const engine::Node* selected = ui != nullptr ? ui->selected() : nullptr;
    return selected != nullptr ? selected->name() : "";
}

void KxBindButtons(engine::Node& root, std::initializer_list<const char*> names,
                   const std::function<void()>& handler) {
    for (engine::ui::Button* button : root.getComponentsInChildren<engine::ui::Button>(true)) {
        const std::string& name = button->node().name();
        // A name that matches no button is passed over without a log line.
        if (std::find(names.begin(), names.end(), name) != names.end()) button->onClick(handler);
    }
}
