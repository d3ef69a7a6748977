/*
 * Fits the fixed reference canvas to a screen, and registers each canvas with the scene's UiSystem
 * while it is enabled, doing nothing where that service is absent.
 */
#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {

CanvasScaler::CanvasScaler(Vec2 screen) {
    // At least one pixel each way keeps scale_ above zero, since toCanvas divides by it.
    const Vec2 size = glm::max(screen, Vec2(1));
    // A 1080 × 2400 screen gives min(1, 1.25) = 1 and an offset of (0, 240).
    scale_ = std::min(size.x / kReferenceResolution.x, size.y / kReferenceResolution.y);
    offset_ = (size - kReferenceResolution * scale_) * 0.5f;
}

void Canvas::onCreate() {
    node().setLocalPosition(Vec3(kReferenceResolution * 0.5f, 0));
    node().setLocalRotation(kIdentity);
    node().setLocalScale(vec3::one);
}

void Canvas::onEnable() {
    if (auto* system = scene().service<UiSystem>()) system->addCanvas(*this);
}

void Canvas::onDisable() {
    if (auto* system = scene().service<UiSystem>()) system->removeCanvas(*this);
}

}  // namespace engine::ui
