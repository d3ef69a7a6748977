/*
 * Connects pointer input, animation and drawing for the canvases registered with it. input() turns
 * pointer state into down, held and up steps that share pressed_, dragged_ and dragging_, so that
 * one press ends as either a click or a scroll. afterUpdate() then advances animators and button
 * feedback. Hit testing and drawing walk the canvases in the same order, which keeps the topmost
 * hit the one drawn last. Objects are held through Refs, which are checked before use because
 * their targets may be gone.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/input/input.h"
#include "engine/input/script.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_animator.h"
#include "engine/ui/ui_tree.h"

namespace engine::ui {
namespace {

// The component that handles pointer events for a node: its own or the nearest ancestor's.
template <class T>
T* handlerAbove(Node& node) {
    // Starts at the node itself, so a press on a button's label reaches the button. A disabled
    // handler is passed over in favour of one further up.
    for (Node* n = &node; n; n = n->parent())
        if (auto* c = n->getComponent<T>(); c && c->isActiveAndEnabled()) return c;
    return nullptr;
}

template <class T>
void addOnce(std::vector<Ref<T>>& list, T& item) {
    // A second entry would advance an animator or button twice per frame.
    if (std::none_of(list.begin(), list.end(), [&](const Ref<T>& r) { return r.get() == &item; }))
        list.emplace_back(&item);
}

template <class T>
void removeFrom(std::vector<Ref<T>>& list, T& item) {
    // Also sweeps out entries whose object no longer exists.
    std::erase_if(list, [&](const Ref<T>& r) { return !r || r.get() == &item; });
}

}  // namespace

Vec2 UiSystem::screenSize() const {
    const auto* input = scene_.service<Input>();
    return input ? input->screenSize() : kReferenceResolution;
}

std::vector<Node*> UiSystem::hitTest(Vec2 screenPoint) const {
    const Vec2 point = scaler().toCanvas(screenPoint);
    std::vector<Node*> hits;
    for (const auto& canvas : canvases_) {
        if (!canvas || !canvas->isActiveAndEnabled()) continue;
        walkCanvas(canvas->node(), false, [&](const UiVisit& v) {
            if (v.clip && !v.clip->contains(point)) return;
            for (auto* g : v.node.getComponents<Graphic>()) {
                if (!g->isActiveAndEnabled() || !g->raycastTarget()) continue;
                // Moves the point into the node's own space instead of moving the rectangle, so
                // that rotated and scaled nodes can still be tested against a plain rectangle.
                const Vec2 local = Vec2(glm::inverse(v.canvasFromLocal) * Vec4(point, 0, 1));
                if (localRect(v.node).contains(local)) {
                    hits.push_back(&v.node);
                    // One hit graphic is enough, and stopping here keeps a node from being listed
                    // twice.
                    break;
                }
            }
        });
    }
    // The walk follows drawing order, where later nodes cover earlier ones, so the reversed list
    // starts with the topmost.
    std::reverse(hits.begin(), hits.end());
    return hits;
}

std::vector<UiQuad> UiSystem::buildDrawList() {
    const CanvasScaler s = scaler();
    // Scales first and then shifts: with scale 2 and offset (10, 0), canvas point (5, 5) lands on
    // (20, 10).
    const Mat4 toScreen =
        glm::scale(glm::translate(Mat4(1), Vec3(s.offset(), 0)), Vec3(s.scale(), s.scale(), 1));
    std::vector<UiQuad> quads;
    for (const auto& canvas : canvases_) {
        if (!canvas || !canvas->isActiveAndEnabled()) continue;
        walkCanvas(canvas->node(), true, [&](const UiVisit& v) {
            std::optional<Vec4> clip;
            if (v.clip) {
                const Vec2 lo = s.toScreen(v.clip->min), hi = s.toScreen(v.clip->max);
                clip = Vec4(lo, hi);
            }
            for (auto* g : v.node.getComponents<Graphic>()) {
                if (!g->isActiveAndEnabled()) continue;
                // Each graphic gets its own transform, alpha and clip, but all sinks append to the
                // same list, whose order is the drawing order.
                QuadSink sink(quads, toScreen * v.canvasFromLocal, v.alpha, clip);
                g->emit(sink);
            }
        });
    }
    return quads;
}

Button* UiSystem::pressedButton() const {
    return pressed_.get();
}

const std::shared_ptr<Font>& UiSystem::font() {
    // The default font is tried only once, so a failed open is not repeated for each text in each
    // frame. A font given to setFont is used even after such a failure.
    if (!font_ && !fontTried_) {
        fontTried_ = true;
        font_ = Font::open(kDefaultFontFile);
    }
    return font_;
}

void UiSystem::addCanvas(Canvas& canvas) {
    addOnce(canvases_, canvas);
}
void UiSystem::removeCanvas(Canvas& canvas) {
    removeFrom(canvases_, canvas);
}
void UiSystem::addAnimator(UiAnimator& animator) {
    addOnce(animators_, animator);
}
void UiSystem::removeAnimator(UiAnimator& animator) {
    removeFrom(animators_, animator);
}

// --- pointer handling ---------------------------------------------------------------------

void UiSystem::input(Scene& scene) {
    const auto* in = scene.service<Input>();
    if (!in) return;
    const Vec2 at = in->pointerPosition();
    if (in->pointerDown())
        pointerDown(at);
    else if (in->pointerHeld())
        pointerHeld(at);
    // Not part of the chain above: a quick tap can go down and up in the same frame, and the down
    // step must then run first.
    if (in->pointerUp()) pointerUp(at);
}

Button* UiSystem::buttonUnder(Vec2 screen) const {
    const auto hits = hitTest(screen);
    return hits.empty() ? nullptr : handlerAbove<Button>(*hits.front());
}

// Enrols the button for afterUpdate(), which keeps animating it until it reports that it has
// finished.
void UiSystem::animate(Button& button) {
    addOnce(animatingButtons_, button);
}

void UiSystem::pointerDown(Vec2 screen) {
    const auto hits = hitTest(screen);
    Node* top = hits.empty() ? nullptr : hits.front();
    // A button that is not interactable still takes the press: nothing below it is pressed.
    Button* button = top ? handlerAbove<Button>(*top) : nullptr;
    pressed_ = button && button->interactable() ? Ref<Button>(button) : Ref<Button>();
    if (Button* b = pressed_.get()) {
        b->setPressed(true);
        animate(*b);
    }
    // Looked up independently of the button, so a press on a button inside a scroll view holds
    // both until the distance travelled decides between them.
    dragged_ = top ? Ref<ScrollView>(handlerAbove<ScrollView>(*top)) : Ref<ScrollView>();
    dragging_ = false;
    pressAt_ = lastPointer_ = screen;
}

void UiSystem::pointerHeld(Vec2 screen) {
    if (Button* b = pressed_.get()) {
        // Sliding off the button only lifts it. It stays in pressed_, so sliding back presses it
        // again.
        const bool over = buttonUnder(screen) == b;
        if (over != b->pressed()) {
            b->setPressed(over);
            animate(*b);
        }
    }
    if (ScrollView* view = dragged_.get()) {
        const float scale = scaler().scale();
        // Screen distance is divided by the scale to compare canvas units: at scale 2, a travel of
        // 50 pixels is 25 units and starts a drag, while 40 pixels is exactly 20 and does not.
        if (!dragging_ && glm::distance(screen, pressAt_) / scale > kDragThreshold) {
            dragging_ = true;
            if (Button* b = pressed_.get()) {
                b->setPressed(false);
                animate(*b);
            }
            // With the button forgotten, the release at the end of the drag cannot click it.
            pressed_.reset();
        }
        // Scrolls by the movement since the last step, not since the press, so the content does
        // not jump by the whole threshold when the drag starts.
        if (dragging_) view->scrollBy((screen - lastPointer_) / scale);
    }
    lastPointer_ = screen;
}

void UiSystem::pointerUp(Vec2 screen) {
    // Movement in the release frame still counts and may turn the press into a drag, so this has
    // to run before pressed_ is read.
    pointerHeld(screen);
    Button* b = pressed_.get();
    // The press state is cleared before the click runs, so a click handler finds no press in
    // progress.
    pressed_.reset();
    dragged_.reset();
    dragging_ = false;
    if (!b) return;
    b->setPressed(false);
    animate(*b);
    // The button may have been disabled, covered or left since the press, so everything is checked
    // again at release.
    if (b->interactable() && b->isActiveAndEnabled() && buttonUnder(screen) == b) {
        selected_ = NodeRef(b->node());
        b->invokeClick();
    }
}

// --- after the per-frame hooks ---------------------------------------------------------------

void UiSystem::afterUpdate(Scene& scene) {
    const auto& time = scene.time();
    // Iterates over a copy, since completions may enable or disable animators and so change the
    // list. An animator disabled meanwhile is skipped by the check below.
    const auto animators = animators_;
    for (const auto& ref : animators)
        if (UiAnimator* a = ref.get(); a && a->isActiveAndEnabled())
            a->advance(a->unscaledTime ? time.unscaledDeltaTime : time.frameDeltaTime);
    // Finished and destroyed buttons leave the list here. Feedback runs on unscaled time, so it
    // does not follow the game's speed.
    std::erase_if(animatingButtons_, [&](const Ref<Button>& ref) {
        Button* b = ref.get();
        return !b || !b->animate(time.unscaledDeltaTime);
    });
}

// --- scripted clicks ----------------------------------------------------------------------------

std::optional<Vec2> clickPoint(Scene& scene, const std::string& path) {
    Node* node = scene.root().find(path);
    if (!node || !node->activeInHierarchy() || !node->getComponent<Button>()) return std::nullopt;
    const auto* input = scene.service<Input>();
    const Vec2 size = input ? input->screenSize() : kReferenceResolution;
    // On a screen twice the size of the script canvas, a centre at screen (400, 100) becomes x 200
    // and y 50 below the canvas height, as the script counts y from the top.
    const Vec2 screen = CanvasScaler(size).toScreen(canvasCentre(*node));
    // The script maps its canvas onto the screen by stretching; invert that mapping.
    return Vec2(screen.x * InputScript::kCanvas.x / size.x,
                InputScript::kCanvas.y - screen.y * InputScript::kCanvas.y / size.y);
}

}  // namespace engine::ui
