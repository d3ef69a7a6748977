#pragma once
// Lays the privacy agreement's text out as page images: the text is wrapped to the page width
// with the font's own advances (Chinese breaks between any two characters, Latin words stay
// whole, closing punctuation never starts a line) and the lines are shared out over a fixed
// number of pages of even height, which become sprite definitions for the sprite renderer.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/sprites/font.h"

namespace tools::privacy_pages {

struct PageLayout {
    std::string prefix;  // page n is written as <prefix><n>.png
    int pages = 1;
    int width = 600;
    double bodySize = 24;
    double headingSize = 27;
    double titleSize = 36;
};

// The lines of one text wrapped to maxWidth pixels at the given size.
std::vector<std::string> wrapText(const std::string& utf8, const sprites::Font& font, double size,
                                  double maxWidth);

// Sprite definitions (the sprite renderer's JSON) of every page of one layout of the agreement.
nlohmann::json pageSprites(const nlohmann::json& agreement, const PageLayout& layout,
                           const sprites::Font& font);

}  // namespace tools::privacy_pages
