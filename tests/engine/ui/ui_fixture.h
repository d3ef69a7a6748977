#pragma once
// A real scene with the Input system, the UI system after it, and one canvas "UIPanel".
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <stb_image_write.h>

#include "engine/input/input.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"
#include "engine/ui/ui_system.h"

namespace engine::ui::testing {

struct UiScene {
    explicit UiScene(Vec2 screen = {1080, 1920})
        : input(scene.addService<Input>()),
          ui(scene.addService<UiSystem>(scene)),
          canvas(scene.createNode("UIPanel")) {
        input.setScreenSize(screen);
        canvas.addComponent<Canvas>();
    }

    // A rectangle with an Image, at a local position under a parent (the canvas by default).
    Node& panel(const std::string& name, Vec2 position, Vec2 size, Node* parent = nullptr) {
        Node& n = scene.createNode(name, parent ? parent : &canvas);
        n.setLocalPosition({position, 0});
        n.addComponent<UiRect>().setSizeDelta(size);
        n.addComponent<Image>();
        return n;
    }

    void frames(int count, float delta = 1.0f / 60) {
        for (int i = 0; i < count; ++i) scene.frame(delta);
    }

    Scene scene;
    Input& input;
    UiSystem& ui;
    Node& canvas;
};

// A folder of its own under the temporary directory, removed with the object.
struct TempDir {
    TempDir()
        : path(std::filesystem::temp_directory_path() /
               ("altrix-ui-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++))) {
        std::filesystem::create_directories(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }

    // Writes a PNG of a plain colour and returns its path without extension (as assets are named).
    std::string png(const std::string& name, int width, int height) const {
        std::vector<std::uint8_t> pixels(static_cast<size_t>(width * height * 4), 200);
        stbi_write_png((path / (name + ".png")).c_str(), width, height, 4, pixels.data(), width * 4);
        return name;
    }

    static int& counter() {
        static int n = 0;
        return n;
    }
    std::filesystem::path path;
};

}  // namespace engine::ui::testing
