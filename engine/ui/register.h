#pragma once
// Registers the UI components and their template fields:
//   Canvas; UiRect {size (sizeDelta), pivot, anchorMin, anchorMax};
//   Image {sprite, spriteRect, border, imageType: "Simple" | "Sliced", colour, fillAmount, raycastTarget};
//   RawImage {texture, uvRect, colour, raycastTarget};
//   Text {text, fontSize, colour, alignment: "UpperLeft" … "MiddleCenter" … "LowerRight", wrap,
//         lineSpacing, outlineColour, outlineWidth, shadowColour, shadowOffset, raycastTarget};
//   Button {interactable}; ScrollView {viewport, content, horizontal, vertical};
//   CanvasGroup {alpha}; UiAnimator {animations (a JSON asset path), unscaledTime}.
namespace engine {
class ComponentRegistry;
}

namespace engine::ui {

void registerUiComponents(ComponentRegistry& registry);

}  // namespace engine::ui
