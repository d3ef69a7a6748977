/*
 * Checks resource loading against a small tree of JSON records written to a temporary directory.
 * The fixture writes the records and registers the directory with the scene before a test first
 * asks for the loader, because creating the loader reads the catalogues at once. Level pieces are
 * then requested by index and recognised by their names.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/anim/animation.h"
#include "engine/base/log.h"
#include "engine/scene/scene.h"
#include "game/core/LoadMgr.h"

using namespace game;

namespace {

class Loaders : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("altrix-loaders-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // The directory name depends only on the test name, so files from an interrupted run could
        // still be there and are cleared first.
        std::filesystem::remove_all(dir);
        write("GameObj/Game_UIPanel", R"({"MainUIPanel": "UI/Main", "TipsUIPanel": "UI/Tips"})");
        write("GameObj/Game_AudioClip", R"({"eatCoin": "Audio/eatCoin"})");
        write("GameLevels/Sky_Levels/Level1", R"({"name": "Level1"})");
        write("GameLevels/Sky_Levels/Level150", R"({"name": "Level150"})");
        write("GameLevels/Water_Levels/Water_Level2", R"({"name": "Water_Level2"})");
        // Both the animation services and the resource root have to be in place before the first
        // LoadMgr::Instance(), which loads during its creation.
        engine::addAnimationServices(scene);
        scene.resources().addRoot(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // The path is a resource path without its extension; missing parent folders are created, so
    // records can be written in any order.
    void write(const std::string& path, const std::string& text) {
        auto file = dir / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    std::filesystem::path dir;
    engine::Scene scene;
};

}  // namespace

TEST_F(Loaders, CataloguesAreLoadedWhenTheCreationHookReturns) {
    engine::LogCapture logs;
    LoadMgr& loader = LoadMgr::Instance();
    EXPECT_TRUE(loader.IsLoadOver);
    EXPECT_TRUE(LoadABMgr::Instance().IsLoadingOver);
    EXPECT_EQ(loader.game_UIPanel.MainUIPanel, "UI/Main");
    ASSERT_NE(loader.game_AudioCilp.Find("eatCoin"), nullptr);
    // SetUp writes no Game_SkyBox record. Loading still finishes, and the log names the record
    // that was not found.
    EXPECT_TRUE(loader.game_SkyBox.SkyBox_Skin.empty()) << "a missing record leaves its fields empty";
    EXPECT_TRUE(logs.contains("GameObj/Game_SkyBox"));
    EXPECT_EQ(&LoadMgr::Instance(), &loader) << "a second request does not reload";
}

// The argument counts from zero and the file names from one: 0 gives Level1, 149 gives Level150.
// Index 150 would need Level151, which does not exist, so the result is empty.
TEST_F(Loaders, LevelPiecesAreNumberedFromOne) {
    LoadMgr& loader = LoadMgr::Instance();
    ASSERT_TRUE(loader.Load_Level(0));
    EXPECT_EQ(loader.Load_Level(0)->name(), "Level1");
    EXPECT_EQ(loader.Load_Level(149)->name(), "Level150");
    EXPECT_EQ(loader.Load_Level_Water(1)->name(), "Water_Level2");
    EXPECT_FALSE(loader.Load_Level(150));
}
