/*
 * Tells the component registry the name of each UI component and how its named fields are written.
 * Fields go through a setter where a method or a conversion is needed, and are bound straight to a
 * public member where a plain write is enough. Image, RawImage and Text first pass through
 * graphicFields, which adds the fields they share. Setters that take a name from a fixed set log
 * an error with the node's name when it is unknown, and leave the component as it was.
 */
#include "engine/ui/register.h"

#include "engine/base/log.h"
#include "engine/scene/registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_animator.h"

namespace engine::ui {
namespace {

// Works for a component type with setColour and setRaycastTarget, and the lambdas call them on the
// concrete type. The word "template" before setter is required because the builder's type depends
// on T; without it the following "<" would be read as less-than.
template <class T>
void graphicFields(ComponentTypeBuilder<T>& type) {
    type.template setter<Vec4>("colour", [](T& g, Vec4 c) { g.setColour(c); })
        .template setter<bool>("raycastTarget", [](T& g, bool on) { g.setRaycastTarget(on); });
}

}  // namespace

void registerUiComponents(ComponentRegistry& registry) {
    registry.add<Canvas>("Canvas");
    registry.add<UiRect>("UiRect")
        .setter<Vec2>("size", [](UiRect& r, Vec2 v) { r.setSizeDelta(v); })
        .setter<Vec2>("pivot", [](UiRect& r, Vec2 v) { r.setPivot(v); })
        .setter<Vec2>("anchorMin", [](UiRect& r, Vec2 v) { r.setAnchors(v, r.anchorMax()); })
        .setter<Vec2>("anchorMax", [](UiRect& r, Vec2 v) { r.setAnchors(r.anchorMin(), v); });

    // graphicFields takes the builder by non-const reference, so the builder gets a name here
    // before its own fields are added.
    auto image = registry.add<Image>("Image");
    graphicFields(image);
    image.setter<std::string>("sprite", [](Image& i, std::string path) { i.setSpritePath(path); })
        .setter<Vec4>("spriteRect", [](Image& i, Vec4 r) { i.setSpriteRect(r); })
        .setter<Vec4>("border", [](Image& i, Vec4 b) { i.setBorder(b); })
        .setter<float>("fillAmount", [](Image& i, float f) { i.setFillAmount(f); })
        .setter<std::string>("imageType", [](Image& i, const std::string& type) {
            // Both names are tested first, so the "else" of the inner choice can mean nothing but
            // Simple. The match is exact: "sliced" is reported as unknown and the type stays
            // unchanged.
            if (type == "Simple" || type == "Sliced")
                i.setType(type == "Sliced" ? ImageType::Sliced : ImageType::Simple);
            else
                log::error("Image on " + i.node().name() + ": unknown imageType " + type +
                           " (Simple or Sliced)");
        });

    auto raw = registry.add<RawImage>("RawImage");
    graphicFields(raw);
    raw.setter<std::string>("texture", [](RawImage& r, std::string path) { r.setTexturePath(path); })
        .setter<Vec4>("uvRect", [](RawImage& r, Vec4 uv) { r.setUvRect(uv); });

    auto text = registry.add<Text>("Text");
    graphicFields(text);
    text.setter<std::string>("text", [](Text& t, const std::string& s) { t.setText(s); })
        .setter<int>("fontSize", [](Text& t, int size) { t.setFontSize(size); })
        .setter<std::string>("alignment",
                             [](Text& t, std::string name) {
                                 // An empty result means the name was not recognised, and the text
                                 // then keeps the alignment it had.
                                 if (auto a = parseAlignment(name))
                                     t.setAlignment(*a);
                                 else
                                     log::error("Text on " + t.node().name() + ": unknown alignment " + name);
                             })
        .setter<bool>("wrap", [](Text& t, bool on) { t.setWrap(on); })
        .setter<bool>("bestFit", [](Text& t, bool on) { t.setBestFit(on); })
        .setter<float>("lineSpacing", [](Text& t, float s) { t.setLineSpacing(s); })
        .setter<Vec4>("outlineColour", [](Text& t, Vec4 c) { t.setOutlineColour(c); })
        .setter<float>("outlineWidth", [](Text& t, float w) { t.setOutlineWidth(w); })
        .setter<Vec4>("shadowColour", [](Text& t, Vec4 c) { t.setShadowColour(c); })
        .setter<Vec2>("shadowOffset", [](Text& t, Vec2 o) { t.setShadowOffset(o); });

    registry.add<Button>("Button").setter<bool>("interactable",
                                                [](Button& b, bool on) { b.setInteractable(on); });
    // These are plain members that ScrollView reads afresh on each scrollBy and clamp, so nothing
    // has to run when they are written. Writing them does not itself move the content.
    registry.add<ScrollView>("ScrollView")
        .field("viewport", &ScrollView::viewport)
        .field("content", &ScrollView::content)
        .field("horizontal", &ScrollView::horizontal)
        .field("vertical", &ScrollView::vertical);
    // characterLimit is checked as characters are appended, so a limit set here does not shorten a
    // value the field already holds.
    registry.add<InputField>("InputField")
        .field("textComponent", &InputField::textComponent)
        .field("placeholder", &InputField::placeholder)
        .field("caret", &InputField::caret)
        .field("characterLimit", &InputField::characterLimit)
        .setter<std::string>("contentType", [](InputField& f, std::string type) {
            // The filter, like the limit, acts on characters as they are appended; changing the
            // type leaves the present value alone.
            if (type == "Standard" || type == "IntegerNumber")
                f.contentType = type == "IntegerNumber" ? InputField::ContentType::IntegerNumber
                                                        : InputField::ContentType::Standard;
            else
                log::error("InputField on " + f.node().name() + ": unknown contentType " + type +
                           " (Standard or IntegerNumber)");
        });
    registry.add<CanvasGroup>("CanvasGroup").setter<float>("alpha", [](CanvasGroup& g, float a) {
        g.setAlpha(a);
    });
    registry.add<UiLayer>("UiLayer").setter<int>("order", [](UiLayer& l, int order) { l.setOrder(order); });
    registry.add<UiAnimator>("UiAnimator")
        .setter<std::string>("animations", [](UiAnimator& a, std::string path) { a.loadAnimations(path); })
        .field("unscaledTime", &UiAnimator::unscaledTime);
}

}  // namespace engine::ui
