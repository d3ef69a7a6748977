/*
 * Turns a UTF-8 string into textured glyph quads. setText decodes the string into code points,
 * layout() places them in the node's rectangle and caches the result, and emit() draws that cached
 * layout in up to three passes. Setters that change placement only clear layoutValid_, so several
 * changes in a row cost one new layout. Colours, outline and shadow are read when drawing and
 * never invalidate the layout.
 */
#include "engine/ui/text.h"

#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/font.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/utf8.h"

namespace engine::ui {

Text::Text() {
    setColour({0.2f, 0.2f, 0.2f, 1});
}

void Text::setText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    codepoints_ = decodeUtf8(text_);
    layoutValid_ = false;
}

void Text::setFontSize(int size) {
    settings_.fontSize = std::max(size, 1);
    layoutValid_ = false;
}

void Text::setAlignment(TextAlignment alignment) {
    settings_.alignment = alignment;
    layoutValid_ = false;
}

void Text::setWrap(bool on) {
    settings_.wrap = on;
    layoutValid_ = false;
}

void Text::setLineSpacing(float spacing) {
    settings_.lineSpacing = spacing;
    layoutValid_ = false;
}

void Text::setFont(std::shared_ptr<Font> font) {
    font_ = std::move(font);
    layoutValid_ = false;
}

Font* Text::font() {
    if (font_) return font_.get();
    auto* system = node().scene().service<UiSystem>();
    return system ? system->font().get() : nullptr;
}

void Text::setBestFit(bool on) {
    bestFit_ = on;
    layoutValid_ = false;
}

const TextLayout& Text::layout() {
    const Font* f = font();
    // Box and font are fetched on every call and compared with those of the last layout, so a
    // resized node or a changed system font triggers a new layout without telling this class.
    const Vec2 box = localRect(node()).size();
    if (!f) {
        layout_ = {};
        drawnSize_ = settings_.fontSize;
    } else if (!layoutValid_ || box != layoutBox_ || f != layoutFont_) {
        TextSettings fitted = settings_;
        layout_ = layoutText(*f, codepoints_, fitted, box);
        if (bestFit_) {
            float widest = 0;
            for (const TextLine& line : layout_.lines) widest = std::max(widest, line.width);
            if (widest > box.x && box.x > 0) {
                // Glyph widths scale with the size, so one step lands on the size that fits.
                const float scale = std::max(box.x / widest, 0.5f);
                // At font size 40, a widest line of 200 in a box of 150 gives scale 0.75 and size
                // 30. A line of 400 stops at the 0.5 floor, size 20, and still overflows. The cast
                // rounds down so that rounding cannot enlarge the text.
                fitted.fontSize = std::max(1, static_cast<int>(static_cast<float>(settings_.fontSize) * scale));
                layout_ = layoutText(*f, codepoints_, fitted, box);
            }
        }
        // emit() must rasterise at the size the advances were measured with, not at the requested
        // one.
        drawnSize_ = fitted.fontSize;
        layoutBox_ = box;
        layoutFont_ = f;
        layoutValid_ = true;
    }
    return layout_;
}

int Text::drawnFontSize() {
    layout();
    return drawnSize_;
}

void Text::emit(QuadSink& sink) {
    Font* f = font();
    if (!f || codepoints_.empty()) return;
    const TextLayout& laid = layout();
    const int size = drawnSize_;
    const Rect rect = localRect(node());
    // Shadows under every outline, outlines under every fill, so no glyph covers its neighbour.
    auto pass = [&](float outline, Vec2 shift, Vec4 colour) {
        // The default shadow colour has alpha 0, so a text without a shadow skips that pass here.
        if (colour.a <= 0) return;
        for (const auto& g : laid.glyphs) {
            const GlyphBitmap& b = f->bitmap(g.glyph, size, outline);
            if (b.empty) continue;
            const auto& page = f->atlas().pages()[static_cast<size_t>(b.slot.page)];
            const float left = rect.min.x + g.pen.x + b.offset.x + shift.x;
            // The pen runs down from the box's top while the rectangle's y runs up, hence the
            // subtraction: rect top 50, pen 30 and offset -20 put the quad's top at 40.
            const float top = rect.max.y - (g.pen.y + b.offset.y) + shift.y;
            const Rect quad{{left, top - static_cast<float>(b.slot.height)},
                            {left + static_cast<float>(b.slot.width), top}};
            // The page width divides both axes, so this relies on square pages. Slot rows count
            // from the top and v from the bottom: a slot at y 0, 32 high, on a 512 page spans v
            // 0.9375 to 1.
            const auto size = static_cast<float>(page->width());
            const Vec4 uv{b.slot.x / size, 1 - (b.slot.y + b.slot.height) / size,
                          (b.slot.x + b.slot.width) / size, 1 - b.slot.y / size};
            sink.add(quad, uv, colour, page);
        }
    };
    const Vec4 tint = colour();
    // Shadow and outline take on the text's own alpha, so fading the text fades all passes
    // together.
    auto withAlpha = [&](Vec4 c) { return Vec4(c.r, c.g, c.b, c.a * tint.a); };
    // The shadow uses the outline width too, so that it matches the silhouette of the outlined
    // glyphs.
    pass(outlineWidth_, shadowOffset_, withAlpha(shadowColour_));
    if (outlineWidth_ > 0) pass(outlineWidth_, {0, 0}, withAlpha(outlineColour_));
    pass(0, {0, 0}, tint);
}

}  // namespace engine::ui
