#pragma once
// What the UI draws: a graphic on a node paints into its node's rectangle. Graphics are the
// targets of the hit test unless raycastTarget is off.
#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/ui/draw_list.h"

namespace engine::ui {

class Graphic : public Component {
public:
    Vec4 colour() const { return colour_; }
    void setColour(Vec4 colour) { colour_ = colour; }
    // The colour's alpha: what fades of a single graphic animate.
    float alpha() const { return colour_.a; }
    void setAlpha(float alpha) { colour_.a = alpha; }
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool on) { raycastTarget_ = on; }

    virtual void emit(QuadSink& sink) = 0;

private:
    Vec4 colour_{1, 1, 1, 1};
    bool raycastTarget_ = true;
};

// Fades a node and everything below it: its alpha multiplies the alphas of all graphics there.
class CanvasGroup : public Component {
public:
    float alpha() const { return alpha_; }
    void setAlpha(float alpha) { alpha_ = alpha; }

private:
    float alpha_ = 1;
};

// Lifts a node and everything below it over its siblings: siblings are drawn, and hit, in
// ascending order (0 for a node without a layer), in sibling order within one order. A view that
// lies over the screens, such as an advert, stays over the panels opened after it.
class UiLayer : public Component {
public:
    int order() const { return order_; }
    void setOrder(int order) { order_ = order; }

private:
    int order_ = 0;
};

}  // namespace engine::ui
