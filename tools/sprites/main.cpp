// altrix_sprites: draws every sprite of the committed definitions into PNG files, with the
// 9-slice sidecar beside them and, on request, a contact sheet for review.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/log.h"
#include "tools/sprites/contact_sheet.h"
#include "tools/sprites/definition_parser.h"
#include "tools/sprites/slices_file.h"
#include "tools/sprites/sprite_renderer.h"

namespace {

using namespace tools::sprites;

// Every glyph the sprites bake must exist in the font, or the text would silently lose letters.
bool allTextDrawable(const SpriteSet& set, const Font& font) {
    // The scan goes on after a missing glyph, so one run logs the gaps of the whole set and not
    // just the first.
    bool drawable = true;
    for (const SpriteDefinition& sprite : set.sprites)
        for (const Layer& layer : sprite.layers) {
            // Null for a shape layer, which has no text to check.
            const auto* text = std::get_if<TextLayer>(&layer);
            if (!text) continue;
            for (char32_t code : font.missing(text->text)) {
                char hex[16];
                // Pads to at least four digits: 0xE9 prints as U+00E9, 0x1F600 as U+1F600. Sixteen
                // bytes hold even eight digits with the prefix and the terminator.
                std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(code));
                engine::log::error("sprites: sprite \"" + sprite.name + "\" text \"" + text->text +
                                   "\" needs " + hex + ", which the font lacks");
                drawable = false;
            }
        }
    return drawable;
}

// A failure is logged here and returned as false, so callers can go on with the other files and
// fold the result into the exit status.
bool writeCanvas(const std::filesystem::path& file, const Canvas& canvas) {
    if (writePng(file, canvas.width(), canvas.height(), canvas.toRgba8())) return true;
    engine::log::error("sprites: cannot write " + file.string());
    return false;
}

// Sprites are independent and each is deterministic, so they are drawn and written side by side,
// the largest first so that no big one is left to run alone at the end.
bool renderAll(const SpriteSet& set, const Font& font, const std::filesystem::path& output,
               std::vector<std::optional<Canvas>>& canvases) {
    // Only indices are sorted, so canvases[i] still belongs to set.sprites[i] whatever the drawing
    // order; the contact sheet relies on that pairing.
    std::vector<size_t> order(set.sprites.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Compares areas: a 100 x 20 sprite (2000) goes before a 40 x 40 one (1600). Equal areas keep
    // their definition order.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return set.sprites[a].width * set.sprites[a].height > set.sprites[b].width * set.sprites[b].height;
    });
    // Must be sized before a thread starts: the vector then never reallocates under the workers,
    // and each fills only slots whose index it drew, so no lock is needed.
    canvases.resize(set.sprites.size());
    std::atomic<size_t> next{0};
    // Workers only ever change this to false, so one failed file marks the whole run whichever
    // thread finishes last.
    std::atomic<bool> written{true};
    // hardware_concurrency may return 0 when the count is unknown, which becomes one worker; 16
    // becomes 8.
    const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> threads;
    for (unsigned w = 0; w < workers; ++w)
        threads.emplace_back([&] {
            // The atomic increment gives each position to exactly one worker; a worker leaves once
            // its number is past the end.
            for (size_t k = next++; k < order.size(); k = next++) {
                const SpriteDefinition& sprite = set.sprites[order[k]];
                // emplace returns the canvas stored in the slot, so the PNG is made from the same
                // pixels the contact sheet reads later.
                const Canvas& canvas = canvases[order[k]].emplace(renderSprite(sprite, font));
                if (!writeCanvas(output / (sprite.name + ".png"), canvas)) written = false;
            }
        });
    // The workers hold references to locals of this function, so all must finish before it
    // returns.
    for (std::thread& t : threads) t.join();
    return written;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Draws the game's sprites from their definitions into PNG files."};
    std::filesystem::path definitions, fontFile, output, sheetFile;
    int face = 0;
    app.add_option("--definitions", definitions, "sprite definitions (JSON)")->required();
    app.add_option("--font", fontFile, "font file for baked text")->required();
    app.add_option("--face", face, "face of a font collection")->default_val(0);
    app.add_option("--output", output, "folder that receives NAME.png for every sprite and slices.json")
        ->required();
    app.add_option("--contact-sheet", sheetFile, "also write every sprite on one review page (PNG)");
    // On a bad or missing option, or --help, this macro returns from main with CLI11's exit code.
    CLI11_PARSE(app, argc, argv);

    const auto started = std::chrono::steady_clock::now();
    try {
        const SpriteSet set = loadSpriteSet(definitions);
        const Font font(fontFile, face);
        // Checked before the folder is created, so missing glyphs stop the run with nothing
        // written.
        if (!allTextDrawable(set, font)) return 1;
        std::error_code error;
        // This overload reports through the error code instead of throwing; a folder that already
        // exists is no error.
        std::filesystem::create_directories(output, error);
        if (error) {
            engine::log::error("sprites: cannot create " + output.string() + ": " + error.message());
            return 1;
        }
        std::vector<std::optional<Canvas>> canvases;
        bool written = renderAll(set, font, output, canvases);
        std::ofstream slices(output / "slices.json");
        slices << slicesDocument(set).dump(2) << '\n';
        // A file that failed to open ignores the write and stays failed, so this one test covers
        // opening too.
        if (!slices) {
            engine::log::error("sprites: cannot write " + (output / "slices.json").string());
            written = false;
        }
        if (!sheetFile.empty()) {
            // Holds pointers into canvases, which must outlive it and keep its size; renderAll has
            // filled every slot by now.
            std::vector<NamedCanvas> named;
            for (size_t i = 0; i < set.sprites.size(); ++i)
                named.push_back({set.sprites[i].name, &*canvases[i]});
            // The call stands left of && so the sheet is still attempted after a sprite failed,
            // while the earlier failure is kept.
            written =
                writeCanvas(sheetFile, contactSheet(named, font, std::min<int>(10, named.size()), 200)) &&
                written;
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        char line[200];
        std::snprintf(line, sizeof line, "sprites: %zu sprites written to %s in %.2f s", set.sprites.size(),
                      output.string().c_str(), seconds);
        engine::log::info(line);
        return written ? 0 : 1;
    } catch (const DefinitionError& error) {
        engine::log::error(std::string("sprites: ") + error.what());
        return 1;
    } catch (const std::runtime_error& error) {
        engine::log::error(std::string("sprites: ") + error.what());
        return 1;
    }
}
