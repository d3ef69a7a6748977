/*
 * Turns the agreement's text into page descriptions in JSON. The text is split into tokens,
 * wrapped into lines by the font's measured widths, and collected as one long list of lines with
 * known heights. That list is then cut into the requested number of pages at even steps of height,
 * and the lines of each page become text and rectangle layers. Sizes and spacings are mostly
 * multiples of the body size, so a layout scales with it.
 */
#include "tools/privacy-pages/page_layout.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace tools::privacy_pages {
namespace {

using Json = nlohmann::json;

constexpr const char* kPaper = "#FFFFFF";
constexpr const char* kBody = "#4A4F5C";
constexpr const char* kHeading = "#2B2F38";
constexpr const char* kAccent = "#3A8DFF";
constexpr const char* kQuiet = "#9AA3B2";

// The size of the code point picks one to four bytes, the lead byte carrying the top bits and the
// others six bits each. U+4E2D, for example, becomes E4 B8 AD.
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

// Compares the whole token, which works because tokens() puts out each non-ASCII character by
// itself. ASCII punctuation is not listed: it is already joined to the word before it.
bool closesPhrase(const std::string& token) {
    static constexpr std::string_view closers[] = {"，", "。", "、", "；", "：", "！",
                                                   "？", "）", "》", "”",  "」"};
    return std::find(std::begin(closers), std::end(closers), token) != std::end(closers);
}

// Runs of ASCII letters and digits stay together; every other character stands alone.
std::vector<std::string> tokens(const std::string& utf8) {
    std::vector<std::string> out;
    std::string word;
    for (char32_t c : sprites::decodeUtf8(utf8)) {
        // ASCII punctuation counts as part of a word too, so "Hello, you" gives "Hello,", a space
        // and "you".
        const bool wordCharacter = c < 0x80 && c != ' ';
        if (wordCharacter) {
            word += static_cast<char>(c);
            continue;
        }
        if (!word.empty()) out.push_back(std::move(word));
        // A moved-from string has no specified content, so it is emptied before the next word is
        // gathered.
        word.clear();
        out.push_back(encodeUtf8(c));
    }
    if (!word.empty()) out.push_back(word);
    return out;
}

// One line of a page: what it shows and how much height it takes.
struct Line {
    enum class Kind { Title, Dates, Heading, Body, Gap } kind;
    std::string text;
    double height;
};

Json textLayer(const std::string& text, double x, double y, double size, Json fill, double bold = 0) {
    return {{"type", "text"}, {"text", text}, {"at", {x, y}}, {"size", size}, {"bold", bold}, {"fill", fill}};
}

// Text layers are placed by the centre of their ink, so a line that starts at `left` is centred
// half its ink width further on (the field of a layout without reach is the ink box plus 5 px).
double inkCentreFrom(double left, const std::string& text, double size, const sprites::Font& font) {
    // With no reach, a field 105 px wide holds 100 px of ink, so the centre lies 50 px right of
    // `left`.
    return left + (font.layOut(text, size, {0, 0}, 0).width - 5) / 2.0;
}

}  // namespace

// Fills each line greedily, token by token, and starts a new one when the next token would pass
// maxWidth. Empty text gives no lines.
std::vector<std::string> wrapText(const std::string& utf8, const sprites::Font& font, double size,
                                  double maxWidth) {
    std::vector<std::string> lines;
    std::string line;
    for (const std::string& token : tokens(utf8)) {
        // The joined text is measured, not the token alone, so the width is that of the line as it
        // would stand.
        const bool fits = font.widthOf(line + token, size) <= maxWidth;
        // Closing punctuation hangs past the edge rather than open the next line.
        if (fits || line.empty() || closesPhrase(token)) {
            // An empty line takes its token whatever the width. A word wider than the page
            // therefore gets a line of its own and runs over the edge, and no empty line is put
            // out before it.
            line += token;
            continue;
        }
        lines.push_back(line);
        // A space that causes the break is dropped, otherwise the new line would begin indented.
        line = token == " " ? std::string() : token;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// Works in two passes: the first lists the lines with their heights, the second deals them out to
// pages and places them. Keys missing from the agreement throw from at().
Json pageSprites(const Json& agreement, const PageLayout& layout, const sprites::Font& font) {
    const double b = layout.bodySize;
    const double margin = 1.5 * b;
    const double textWidth = layout.width - 2 * margin;
    const double bodyLine = 1.7 * b;

    std::vector<Line> lines;
    lines.push_back({Line::Kind::Title, agreement.at("title"), 2.0 * layout.titleSize});
    lines.push_back({Line::Kind::Dates, agreement.at("dates"), 1.6 * 0.8 * b});
    lines.push_back({Line::Kind::Gap, "", 0.8 * b});
    const auto addParagraph = [&](const std::string& text) {
        for (const std::string& wrapped : wrapText(text, font, b, textWidth))
            lines.push_back({Line::Kind::Body, wrapped, bodyLine});
        lines.push_back({Line::Kind::Gap, "", 0.5 * b});
    };
    addParagraph(agreement.at("intro"));
    for (const Json& section : agreement.at("sections")) {
        lines.push_back({Line::Kind::Heading, section.at("heading"), 2.1 * layout.headingSize});
        for (const Json& paragraph : section.at("paragraphs")) addParagraph(paragraph);
    }

    double total = 0;
    for (const Line& line : lines) total += line.height;
    // Counts the lines alone; the space above them and the footer are added to each page later.
    const double perPage = total / layout.pages;

    Json sprites = Json::array();
    std::size_t next = 0;
    double done = 0;
    for (int page = 1; page <= layout.pages; ++page) {
        std::vector<const Line*> onPage;
        // The limits are measured from the start of the whole text, so rounding on one page does
        // not build up over the next. A total of 3000 on three pages gives limits at 1000, 2000
        // and 3000.
        const double until = perPage * page;
        while (next < lines.size() && (page == layout.pages || done + lines[next].height * 0.5 <= until)) {
            // The pointers stay valid because `lines` no longer grows once the pages are being
            // filled.
            onPage.push_back(&lines[next]);
            done += lines[next].height;
            ++next;
        }
        // A heading never ends a page: it goes over with its text.
        while (page < layout.pages && !onPage.empty() && onPage.back()->kind != Line::Kind::Body &&
               onPage.back()->kind != Line::Kind::Title) {
            // Gaps and the dates line are handed back as well. `done` and `next` have to step back
            // together, or the next page would skip the line or misjudge its limit.
            done -= onPage.back()->height;
            onPage.pop_back();
            --next;
        }
        const double top = page == 1 ? 1.2 * b : 0.6 * b;
        const double footer = 2.2 * b;
        double height = top + footer;
        for (const Line* line : onPage) height += line->height;
        // Rounded up to whole pixels so that the footer keeps its full height.
        const int pageHeight = static_cast<int>(std::ceil(height));

        Json layers = Json::array();
        layers.push_back({{"type", "roundRect"},
                          {"rect", {0, 0, layout.width, pageHeight}},
                          {"radius", 0},
                          {"fill", kPaper}});
        double y = top;
        for (const Line* line : onPage) {
            // Layers are placed by their centre, so a line is drawn in the middle of the height
            // reserved for it.
            const double centre = y + line->height / 2;
            switch (line->kind) {
                case Line::Kind::Title:
                    layers.push_back(textLayer(line->text, layout.width / 2.0, centre, layout.titleSize,
                                               {{"vertical", {"#FFC300", "#FF8A00"}}}, 1.2));
                    break;
                case Line::Kind::Dates:
                    layers.push_back(textLayer(line->text, layout.width / 2.0, centre, 0.8 * b, kQuiet));
                    break;
                case Line::Kind::Heading: {
                    const double size = layout.headingSize;
                    layers.push_back({{"type", "roundRect"},
                                      {"rect", {margin, centre - 0.5 * size, 0.28 * b, size}},
                                      {"radius", 0.14 * b},
                                      {"fill", kAccent}});
                    // The bar is 0.28 of the body size wide and the text starts at 0.7, which
                    // leaves 0.42 between them, about 10 px at a body size of 24.
                    const double x = margin + 0.7 * b;
                    layers.push_back(textLayer(line->text, inkCentreFrom(x, line->text, size, font), centre,
                                               size, kHeading, 0.7));
                    break;
                }
                case Line::Kind::Body:
                    layers.push_back(
                        textLayer(line->text, inkCentreFrom(margin, line->text, b, font), centre, b, kBody));
                    break;
                // A gap draws nothing; its height still moves `y` on below.
                case Line::Kind::Gap:
                    break;
            }
            y += line->height;
        }
        const std::string folio = "— " + std::to_string(page) + " / " + std::to_string(layout.pages) + " —";
        // Half the footer's height above the lower edge, so the folio sits in the middle of the
        // footer.
        layers.push_back(textLayer(folio, layout.width / 2.0, pageHeight - footer / 2, 0.7 * b, kQuiet));
        sprites.push_back({{"name", layout.prefix + std::to_string(page)},
                           {"size", {layout.width, pageHeight}},
                           {"layers", layers}});
    }
    return {{"sprites", sprites}};
}

}  // namespace tools::privacy_pages
