#pragma once
// The canvas: 1080 × 1920 canvas units (portrait), origin at the bottom left, y up. It is scaled
// uniformly to fit the screen (the smaller of width and height ratios wins) and centred, so a
// 9:16 screen is covered exactly and any other shape shows bars of 3D view beside or above it.
#include "engine/base/math.h"
#include "engine/scene/component.h"

namespace engine::ui {

inline constexpr Vec2 kReferenceResolution{1080, 1920};

// Canvas units ↔ screen pixels (both bottom-left origin, y up).
class CanvasScaler {
public:
    explicit CanvasScaler(Vec2 screenSize);
    float scale() const { return scale_; }
    Vec2 offset() const { return offset_; }
    Vec2 toScreen(Vec2 canvas) const { return offset_ + canvas * scale_; }
    Vec2 toCanvas(Vec2 screen) const { return (screen - offset_) / scale_; }

private:
    float scale_;
    Vec2 offset_;
};

// Canvas points with a top-left origin (the unit of input scripts) ↔ the canvas's own.
inline Vec2 flipCanvasY(Vec2 p) {
    return {p.x, kReferenceResolution.y - p.y};
}

// Marks a canvas root: the node's rectangle is the whole canvas and its centre sits at canvas
// point (540, 960), so the UI below it has world positions equal to canvas positions.
class Canvas : public Component {
public:
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine::ui
