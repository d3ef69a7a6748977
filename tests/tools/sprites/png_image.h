#pragma once
// A decoded PNG as the game would load it: straight RGBA8, top row first.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace sprites_test {

struct PngImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    const std::uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    int alpha(int x, int y) const { return at(x, y)[3]; }
};

std::optional<PngImage> readPng(const std::filesystem::path& file);

}  // namespace sprites_test
