#pragma once
// A headless run of the game's screens: the start scene booted as the game boots it (SDK in the
// editor platform, catalogues, loading screen, main screen, the real course roots with their level
// controllers and pieces), scripted clicks on UI nodes by path, the run's trace read back, and
// restarts on the same data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/runtime.h"
#include "engine/scene/scene.h"

namespace uitest {

using Json = nlohmann::ordered_json;

// The main screen's path below the scene root.
inline const std::string kMain = "UIPanel/MainUIPanel(Clone)";

class UiFlow : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the game on the test's data folder; settings to store first, as `--set` does. The
    // SDK's configuration keeps its advert views off unless `packagedAdverts` asks for the packaged
    // one, so that the screens under test stay uncovered. The player's consent to the privacy
    // agreement is stored first unless `askPrivacy` is set: then the boot ends with the agreement
    // panel open over the loading screen.
    void boot(const std::vector<std::string>& sets = {}, bool packagedAdverts = false);
    // Ends the run (profile committed, trace closed) and returns its trace records up to the end.
    std::vector<Json> finish();

    engine::Scene& scene() { return runtime_->scene(); }
    engine::Node* find(const std::string& path) { return scene().root().find(path); }
    // A scripted click on the button at a path below the scene root; it lands two frames later.
    void click(const std::string& path);
    void frames(int count);
    void seconds(double run);
    // Runs until the condition holds; false after `limit` seconds.
    bool runUntil(const std::function<bool()>& condition, double limit = 10);
    // Clicks the open key chest's first `count` boxes that hide coins, in index order.
    void openCoinBoxes(int count);

    std::filesystem::path dir;
    std::filesystem::path assets;  // test sprites, before the game's own assets
    bool askPrivacy = false;

private:
    std::filesystem::path quietAdverts();
    std::unique_ptr<engine::Runtime> runtime_;
    std::filesystem::path tracePath_;
    int runs_ = 0;
};

// Records of one kind, optionally with a field equal to a value.
std::vector<Json> recordsOf(const std::vector<Json>& trace, const std::string& kind,
                            const std::string& field = {}, const Json& value = {});
// The names of the panels opened (action "open") or closed, in order.
std::vector<std::string> panels(const std::vector<Json>& trace, const std::string& action);
bool logged(const std::vector<Json>& trace, const std::string& fragment);
// The text a node's Text component shows, or "<no text>".
std::string textAt(engine::Node* node);

// Writes a small solid PNG at <root>/<path>.png.
void writeSprite(const std::filesystem::path& root, const std::string& path, unsigned rgba);

}  // namespace uitest
