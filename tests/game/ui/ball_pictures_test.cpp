// The ball pictures of the image catalogue (the HUD's lives, the chest's prize) show the skin of
// the same index as it is played: the colours of the skin's ball are the colours of its picture.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>

#include "tests/game/ui/ui_flow.h"

using uitest::Json;

namespace {

struct Rgb {
    float r, g, b;
};

Rgb colourOf(const std::string& hex) {
    const auto channel = [&](int at) {
        return static_cast<float>(std::stoi(hex.substr(at, 2), nullptr, 16));
    };
    return {channel(1), channel(3), channel(5)};
}

void spheres(const Json& node, std::vector<std::pair<float, const Json*>>& out) {
    if (node.contains("components"))
        for (const Json& c : node["components"])
            if (c.value("type", "") == "MeshRenderer" && c.value("mesh", "") == "sphere")
                out.emplace_back(c.value("radius", 0.5f), &c);
    if (node.contains("children"))
        for (const Json& child : node["children"])
            if (child.value("name", "") != "Shards") spheres(child, out);
}

// The outer spheres of the intact ball (an inner core the shells hide does not show): each one's
// colour, and its pattern's second colour.
std::vector<std::string> bodyColours(const Json& skin) {
    std::vector<std::pair<float, const Json*>> found;
    spheres(skin, found);
    float outer = 0;
    for (const auto& [radius, _] : found) outer = std::max(outer, radius);
    std::vector<std::string> colours;
    for (const auto& [radius, renderer] : found) {
        if (radius < outer - 0.05f) continue;
        colours.push_back((*renderer)["colour"]);
        if (renderer->value("pattern", "none") != "none") colours.push_back((*renderer)["secondColour"]);
    }
    return colours;
}

// The share of the picture's opaque pixels near a colour.
float share(const std::filesystem::path& png, const Rgb& colour) {
    int w = 0, h = 0, n = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> pixels(stbi_load(png.c_str(), &w, &h, &n, 4),
                                                           stbi_image_free);
    if (!pixels) return -1;
    int opaque = 0, near = 0;
    for (int i = 0; i < w * h; ++i) {
        const unsigned char* p = pixels.get() + 4 * i;
        if (p[3] < 200) continue;
        ++opaque;
        const float d = std::hypot(p[0] - colour.r, p[1] - colour.g, p[2] - colour.b);
        if (d < 64) ++near;
    }
    return opaque ? static_cast<float>(near) / static_cast<float>(opaque) : 0;
}

Json readJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return Json::parse(in);
}

TEST(BallPictures, ShowTheColoursOfTheSkinOfTheSameIndex) {
    const std::filesystem::path source = ALTRIX_SOURCE_DIR,
                                generated = std::string(ALTRIX_BINARY_DIR) + "/assets";
    const Json images = readJson(source / "assets/GameObj/Game_Image.json");
    const Json skins = readJson(source / "assets/GameObj/Game_BallSkin.json");
    for (const auto& [pictureList, skinList] :
         {std::pair{"Ball_Image", "Ball_Skin"}, {"Ball_Image_Water", "Ball_Skin_water"}}) {
        ASSERT_EQ(images[pictureList].size(), skins[skinList].size()) << pictureList;
        for (size_t i = 0; i < skins[skinList].size(); ++i) {
            const std::string picture = images[pictureList][i];
            const Json skin = readJson(source / "assets" / (skins[skinList][i].get<std::string>() + ".json"));
            const auto colours = bodyColours(skin);
            ASSERT_FALSE(colours.empty()) << skins[skinList][i];
            for (const std::string& colour : colours)
                EXPECT_GE(share(generated / (picture + ".png"), colourOf(colour)), 0.08f)
                    << picture << " hardly shows " << colour << " of " << skins[skinList][i];
        }
    }
}

}  // namespace
