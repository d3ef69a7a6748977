#pragma once
// The SDK's views bind their buttons by name and act on the name of the button that was pressed:
// the UI's selected object.
#include <functional>
#include <initializer_list>
#include <string>

namespace engine {
class Node;
class Scene;
}  // namespace engine

// The name of the currently selected UI object; empty when there is none.
std::string KxSelectedUiName(engine::Scene& scene);

// Binds every button named in `names` below `root` (inactive ones too) to `handler`.
void KxBindButtons(engine::Node& root, std::initializer_list<const char*> names,
                   const std::function<void()>& handler);
