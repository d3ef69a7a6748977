/*
 * Lays the sprites out row by row on one page, each in a square cell with its name beneath. The
 * opaque checkerboard goes down first, so that sprites and labels blend over it. columns has to be
 * at least 1 because it is a divisor, and each canvas pointer has to be valid during the call.
 */
#include "tools/sprites/contact_sheet.h"

#include <algorithm>
#include <cmath>

#include "tools/sprites/sprite_renderer.h"

namespace tools::sprites {
namespace {

constexpr int labelHeight = 30;
constexpr int gap = 12;

// Area average of the source pixels under each target pixel, premultiplied.
void drawShrunk(Canvas& sheet, const Canvas& source, int left, int top, int cell) {
    // The cap at 1 keeps small sprites at their own size. A 400 × 200 sprite in a cell of 100
    // becomes 100 × 50 and sits 25 pixels down.
    const double factor =
        std::min(1.0, static_cast<double>(cell) / std::max(source.width(), source.height()));
    const int w = std::max(1, static_cast<int>(std::lround(source.width() * factor)));
    const int h = std::max(1, static_cast<int>(std::lround(source.height() * factor)));
    const int x0 = left + (cell - w) / 2, y0 = top + (cell - h) / 2;
    for (int ty = 0; ty < h; ++ty)
        for (int tx = 0; tx < w; ++tx) {
            // Neighbouring ranges share their boundary, so no source pixel is skipped or counted
            // twice: 5 pixels onto 2 gives 0 to 2 and 2 to 5.
            const int sx0 = tx * source.width() / w, sx1 = std::max(sx0 + 1, (tx + 1) * source.width() / w);
            const int sy0 = ty * source.height() / h, sy1 = std::max(sy0 + 1, (ty + 1) * source.height() / h);
            Premultiplied sum;
            for (int sy = sy0; sy < sy1; ++sy)
                for (int sx = sx0; sx < sx1; ++sx) {
                    const Premultiplied& p = source.at(sx, sy);
                    // Summing premultiplied values weights colour by alpha, so clear pixels do not
                    // tint the edges.
                    sum = {sum.r + p.r, sum.g + p.g, sum.b + p.b, sum.a + p.a};
                }
            const float n = static_cast<float>((sx1 - sx0) * (sy1 - sy0));
            sheet.blend(x0 + tx, y0 + ty, Premultiplied{sum.r / n, sum.g / n, sum.b / n, sum.a / n});
        }
}

}  // namespace

Canvas contactSheet(const std::vector<NamedCanvas>& sprites, const Font& font, int columns, int cell) {
    // Rounds up so that a part-filled last row gets space: 7 sprites in 3 columns need 3 rows.
    const int rows = (static_cast<int>(sprites.size()) + columns - 1) / columns;
    const int pitchX = cell + gap, pitchY = cell + labelHeight + gap;
    // The extra gap closes the right and bottom margins, since each pitch holds just one gap.
    Canvas sheet(columns * pitchX + gap, rows * pitchY + gap);
    const Colour light{0.86, 0.88, 0.91, 1.0}, dark{0.74, 0.77, 0.81, 1.0};
    for (int y = 0; y < sheet.height(); ++y)
        for (int x = 0; x < sheet.width(); ++x)
            sheet.blend(x, y, ((x / 16 + y / 16) % 2) ? dark : light, 1.0);
    for (size_t i = 0; i < sprites.size(); ++i) {
        const int left = gap + static_cast<int>(i % columns) * pitchX;
        const int top = gap + static_cast<int>(i / columns) * pitchY;
        drawShrunk(sheet, *sprites[i].canvas, left, top, cell);
        TextLayer label;
        label.text = sprites[i].name;
        label.size = 22.0;
        // Long names shrink to the cell's width instead of running into the next column.
        label.maxWidth = cell;
        label.at = {left + cell / 2.0, top + cell + labelHeight / 2.0};
        label.fill.colour = {0.13, 0.13, 0.16, 1.0};
        drawTextLayer(sheet, label, font);
    }
    return sheet;
}

}  // namespace tools::sprites
