#pragma once
// Text: UTF-8 text laid out in the node's rectangle with the UI font (Chinese included), in a
// size, colour and alignment, optionally with an outline and a drop shadow so that it reads on
// coloured backgrounds.
#include <algorithm>
#include <memory>
#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/text_layout.h"

namespace engine::ui {

class Font;

class Text : public Graphic {
public:
    Text();

    const std::string& text() const { return text_; }
    void setText(std::string text);
    int fontSize() const { return settings_.fontSize; }
    void setFontSize(int size);
    TextAlignment alignment() const { return settings_.alignment; }
    void setAlignment(TextAlignment alignment);
    bool wrap() const { return settings_.wrap; }
    void setWrap(bool on);
    float lineSpacing() const { return settings_.lineSpacing; }
    void setLineSpacing(float spacing);
    // Best fit: a text whose widest line is wider than its rectangle is drawn smaller, down to half
    // its font size, so that a number that grows a digit still sits inside its badge.
    bool bestFit() const { return bestFit_; }
    void setBestFit(bool on);
    // The size the text is drawn at: the font size, or less with best fit.
    int drawnFontSize();

    Vec4 outlineColour() const { return outlineColour_; }
    void setOutlineColour(Vec4 colour) { outlineColour_ = colour; }
    float outlineWidth() const { return outlineWidth_; }
    void setOutlineWidth(float pixels) { outlineWidth_ = std::max(pixels, 0.0f); }
    Vec4 shadowColour() const { return shadowColour_; }
    void setShadowColour(Vec4 colour) { shadowColour_ = colour; }
    Vec2 shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(Vec2 offset) { shadowOffset_ = offset; }

    // The UI system's font unless one is set here.
    void setFont(std::shared_ptr<Font> font);
    // The layout in the node's current rectangle (empty without a font).
    const TextLayout& layout();

    void emit(QuadSink& sink) override;

private:
    Font* font();

    std::string text_;
    std::u32string codepoints_;
    TextSettings settings_;
    Vec4 outlineColour_{0, 0, 0, 1};
    float outlineWidth_ = 0;
    Vec4 shadowColour_{0, 0, 0, 0};
    Vec2 shadowOffset_{3, -4};
    std::shared_ptr<Font> font_;

    bool bestFit_ = false;

    TextLayout layout_;
    int drawnSize_ = 0;
    bool layoutValid_ = false;
    Vec2 layoutBox_{0};
    const Font* layoutFont_ = nullptr;
};

}  // namespace engine::ui
