#include "engine/ui/input_field.h"

#include "engine/base/trace.h"
#include "engine/input/input.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/rect.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/utf8.h"

namespace engine::ui {
namespace {

std::string encodeUtf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// Where a UTF-8 text's last code point begins.
size_t lastCodePointStart(const std::string& text) {
    size_t at = text.size();
    while (at > 0) {
        --at;
        if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) break;
    }
    return at;
}

Text* textOf(const NodeRef& node) {
    return node ? node->getComponent<Text>() : nullptr;
}

}  // namespace

void InputField::setText(const std::string& text) {
    text_.clear();
    append(text);
    show();
}

void InputField::append(const std::string& typed) {
    size_t count = decodeUtf8(text_).size();
    for (char32_t c : decodeUtf8(typed)) {
        if (characterLimit > 0 && count >= static_cast<size_t>(characterLimit)) break;
        // Control characters (a pasted line break, a tab) never enter a one-line field.
        if (c < 0x20 || c == 0x7F || c == 0xFFFD) continue;
        if (contentType == ContentType::IntegerNumber) {
            const bool digit = c >= '0' && c <= '9';
            const bool leadingMinus = c == '-' && text_.empty();
            if (!digit && !leadingMinus) continue;
        }
        text_ += encodeUtf8(c);
        ++count;
    }
}

void InputField::backspace() {
    if (!text_.empty()) text_.erase(lastCodePointStart(text_));
}

void InputField::onCreate() {
    show();
}

void InputField::onUpdate() {
    const UiSystem* ui = scene().service<UiSystem>();
    setFocused(ui != nullptr && ui->selected() == &node());
    if (focused_) {
        const std::string before = text_;
        if (const Input* input = scene().service<Input>()) {
            // The caret stays lit while the player types.
            if (!input->textEvents().empty()) blink_ = 0;
            for (const InputEvent& e : input->textEvents()) {
                if (e.kind == InputEvent::Text) {
                    composition_.clear();
                    append(e.key);
                } else if (e.kind == InputEvent::Composition) {
                    composition_ = e.key;
                } else if (composition_.empty()) {
                    backspace();  // while composing, the input method takes its own backspaces
                }
            }
        }
        if (text_ != before) trace::record("text_field", {{"name", node().name()}, {"text", text_}});
        blink_ += time().unscaledDeltaTime;
    }
    show();
}

void InputField::onDisable() {
    setFocused(false);
    if (caret) caret->setActive(false);
}

void InputField::setFocused(bool on) {
    if (on == focused_) return;
    focused_ = on;
    blink_ = 0;
    trace::record("text_field", {{"name", node().name()}, {"focused", on}});
    if (!on) composition_.clear();
    if (Input* input = scene().service<Input>()) input->setTextInputWanted(on);
}

void InputField::show() {
    if (Text* value = textOf(textComponent); value && value->text() != text_ + composition_) {
        value->setText(text_ + composition_);
    }
    if (placeholder) placeholder->setActive(text_.empty() && composition_.empty());
    if (caret) {
        const bool visible = focused_ && static_cast<int>(blink_ / kBlinkSeconds) % 2 == 0;
        caret->setActive(visible);
        if (visible) placeCaret();
    }
}

// After the last glyph of the shown text, or at the text box's left edge when it is empty.
void InputField::placeCaret() {
    Text* value = textOf(textComponent);
    if (!value) return;
    const TextLayout& layout = value->layout();
    const Rect box = localRect(value->node());
    float x = box.min.x;
    if (!layout.glyphs.empty()) {
        const PlacedGlyph& last = layout.glyphs.back();
        x = box.min.x + last.pen.x + last.advance;
    }
    // The caret is a sibling of the text, or the text's child: its position is in the text's
    // parent space either way once the text's own offset is added.
    const Vec3 base = caret->parent() == &value->node() ? Vec3(0) : value->node().localPosition();
    caret->setLocalPosition({base.x + x + 3, base.y, 0});
}

}  // namespace engine::ui
