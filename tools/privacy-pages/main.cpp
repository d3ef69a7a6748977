// altrix_privacy_pages: draws the privacy agreement as the page images the privacy panel
// downloads (p_1.png … for portrait screens, h_1.png … for landscape ones) into one folder, which
// the development collector serves for local runs.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/log.h"
#include "tools/privacy-pages/page_layout.h"
#include "tools/sprites/definition_parser.h"
#include "tools/sprites/sprite_renderer.h"

namespace {

using Json = nlohmann::json;
using namespace tools;

// The values stand in the order of PageLayout's fields, so a new or moved field has to be matched
// here. A missing key makes at() throw, which ends in main's catch block.
privacy_pages::PageLayout layoutOf(const Json& j) {
    return {j.at("prefix"),   j.at("pages"),       j.at("width"),
            j.at("bodySize"), j.at("headingSize"), j.at("titleSize")};
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Draws the privacy agreement's page images."};
    std::filesystem::path agreementFile, fontFile, output;
    int face = 0;
    app.add_option("--agreement", agreementFile, "agreement text and page layouts (JSON)")->required();
    app.add_option("--font", fontFile, "font file")->required();
    app.add_option("--face", face, "face of a font collection")->default_val(0);
    app.add_option("--output", output, "folder that receives the page images")->required();
    // Bad arguments and --help leave main from inside this macro, so the code below can count on
    // the required options.
    CLI11_PARSE(app, argc, argv);

    try {
        // An unreadable file is not checked for here: parsing the failed stream throws, and the
        // catch block reports it.
        std::ifstream in(agreementFile);
        const Json agreement = Json::parse(in);
        const sprites::Font font(fontFile, face);
        std::filesystem::create_directories(output);
        int written = 0;
        for (const Json& layout : agreement.at("layouts")) {
            // The page layouts go through the sprite definition JSON, so the pages are parsed and
            // drawn like other sprites.
            const sprites::SpriteSet pages =
                sprites::parseSpriteSet(privacy_pages::pageSprites(agreement, layoutOf(layout), font));
            for (const sprites::SpriteDefinition& page : pages.sprites) {
                for (const sprites::Layer& layer : page.layers) {
                    const auto* text = std::get_if<sprites::TextLayer>(&layer);
                    // The check runs over the page's text layers before the page is drawn, so a
                    // page with a missing character is not written. Pages finished earlier stay in
                    // the folder.
                    if (text != nullptr && !font.missing(text->text).empty()) {
                        engine::log::error("privacy pages: the font lacks a character of \"" + text->text +
                                           "\"");
                        return 1;
                    }
                }
                const sprites::Canvas canvas = sprites::renderSprite(page, font);
                // Names are the layout's prefix plus the page number, and the layouts share one
                // folder, so their prefixes have to differ or later pages replace earlier ones.
                const auto file = output / (page.name + ".png");
                if (!sprites::writePng(file, canvas.width(), canvas.height(), canvas.toRgba8())) {
                    engine::log::error("privacy pages: cannot write " + file.string());
                    return 1;
                }
                ++written;
            }
        }
        engine::log::info("privacy pages: " + std::to_string(written) + " pages written to " +
                          output.string());
        return 0;
    } catch (const std::exception& error) {
        engine::log::error(std::string("privacy pages: ") + error.what());
        return 1;
    }
}
