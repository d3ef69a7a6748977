#pragma once
// The UI system: pointer handling for buttons and scroll views in the input phase (add it to
// the scene after the Input system, so that it sees this frame's input), UI keyframe animations
// and button press feedback after the per-frame hooks, the hit test, the selected object, and
// the draw list that the renderer submits each frame over the 3D view.
//
// Canvases, animators register themselves when enabled: add this service before building UI.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/handles.h"
#include "engine/scene/system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/font.h"

namespace engine {
class Scene;
}

namespace engine::ui {

class Button;
class ScrollView;
class UiAnimator;

class UiSystem : public System {
public:
    // A press that travels this far (canvas units) over a scroll view drags it instead of
    // clicking.
    static constexpr float kDragThreshold = 20;

    explicit UiSystem(Scene& scene) : scene_(scene) {}

    void input(Scene& scene) override;
    void afterUpdate(Scene& scene) override;

    // The Input system's screen size (the reference resolution without one).
    Vec2 screenSize() const;
    CanvasScaler scaler() const { return CanvasScaler(screenSize()); }

    // The UI nodes whose graphics (raycast targets) lie under a screen point, topmost first.
    std::vector<Node*> hitTest(Vec2 screenPoint) const;
    // Every visible graphic of every canvas, in drawing order.
    std::vector<UiQuad> buildDrawList();

    Node* selected() const { return selected_.get(); }
    void setSelected(Node* node) { selected_ = NodeRef(node); }
    Button* pressedButton() const;

    // The UI font: the Chinese system font unless another is set; opened on first use.
    const std::shared_ptr<Font>& font();
    void setFont(std::shared_ptr<Font> font) { font_ = std::move(font); }

    void addCanvas(Canvas& canvas);
    void removeCanvas(Canvas& canvas);
    void addAnimator(UiAnimator& animator);
    void removeAnimator(UiAnimator& animator);

private:
    void pointerDown(Vec2 screen);
    void pointerHeld(Vec2 screen);
    void pointerUp(Vec2 screen);
    Button* buttonUnder(Vec2 screen) const;
    void animate(Button& button);

    Scene& scene_;
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Ref<UiAnimator>> animators_;
    std::vector<Ref<Button>> animatingButtons_;
    NodeRef selected_;
    Ref<Button> pressed_;
    Ref<ScrollView> dragged_;
    bool dragging_ = false;
    Vec2 pressAt_{0};
    Vec2 lastPointer_{0};
    std::shared_ptr<Font> font_;
    bool fontTried_ = false;
};

// The point to press for a "click" step of an input script: the centre of the button at a path
// below the scene root ("#i" segments pick children), in the script's canvas units (top-left
// origin) so that the script lands it on that centre at any screen size. Nullopt when there is
// no active node with a Button at that path.
std::optional<Vec2> clickPoint(Scene& scene, const std::string& path);

}  // namespace engine::ui
