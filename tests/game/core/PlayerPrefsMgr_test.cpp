/*
 * Checks the player's saved profile by playing several program runs inside one test. Each session
 * drops the process-wide profile, opens a new scene on the same settings file and runs a body; the
 * file carries values from one session to the next. Static state such as the start level survives
 * between sessions, so the fixture resets it for each test. The last test covers the saturating
 * arithmetic used on counts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <tuple>
#include <vector>

#include "engine/base/log.h"

#include "engine/scene/scene.h"
#include "engine/storage/stored_settings.h"
#include "game/core/Counts.h"
#include "game/core/GameRoot_Taye.h"
#include "game/core/PlayerPrefsMgr.h"
#include "sdk/core/KxSdk.h"
#include "sdk/core/PlatUtils.h"

using namespace game;

namespace {

// The search resumes one character after each hit, so overlapping matches count too: "aa" occurs
// twice in "aaa".
size_t occurrences(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// A scene with a stored-settings file that outlives it, so a second scene plays the restart.
class Profile : public ::testing::Test {
protected:
    void SetUp() override {
        file = std::filesystem::temp_directory_path() /
               ("altrix-profile-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".db");
        std::filesystem::remove(file);
        // StartLevel is static and some tests change it, so each test begins from 1 again.
        GameRoot_Taye::StartLevel = 1;
        PlayerPrefsMgr::Reset();
        // The editor prints the analytics client's information lines, which show each report.
        PlatUtils::setPlatform(engine::Platform::Editor);
    }
    void TearDown() override {
        PlayerPrefsMgr::Reset();
        KxSdk::reset();
        std::filesystem::remove(file);
        // SQLite can keep these two side files next to the database; they are deleted with it, so
        // nothing of this profile is left for a later run.
        std::filesystem::remove(file.string() + "-wal");
        std::filesystem::remove(file.string() + "-shm");
    }
    // Runs `body` in a fresh scene and process-wide profile, then commits as at exit.
    template <class Fn>
    void session(Fn&& body) {
        // Without this the next Instance() would return the earlier session's object, and the body
        // would see values from memory instead of values read from the file.
        PlayerPrefsMgr::Reset();
        engine::Scene scene;
        // The settings service has to be added before the body first asks for the profile, which
        // reads its values from it.
        scene.addService<engine::StoredSettings>(file);
        body(scene);
    }
    std::filesystem::path file;
};

}  // namespace

TEST_F(Profile, FreshInstallHasTheDefaults) {
    session([](engine::Scene&) {
        auto& p = PlayerPrefsMgr::Instance();
        EXPECT_EQ(p.Money, 0);
        EXPECT_EQ(p.GameKey, 0);
        EXPECT_EQ(p.Hp, 5);
        EXPECT_EQ(p.Hp_water, 5);
        EXPECT_EQ(p.GamePass, 1);
        EXPECT_EQ(p.GamePass_Water, 1);
        EXPECT_EQ(p.MaxGamePass, 150);
        EXPECT_EQ(p.MaxGamePass_Water, 15);
        EXPECT_TRUE(p.PlayerBallSkin[0] && !p.PlayerBallSkin[1] && p.GameSkyBox[0] && !p.GameSkyBox[2]);
        EXPECT_TRUE(p.PlayerBallSkin_Water[0] && p.GameSkyBox_Water[0]);
        EXPECT_TRUE(p.Isshake && p.Ismusic && p.Issound && p.IS_Tishi && p.IS_TishiMax);
        EXPECT_FALSE(p.enterGame || p.enterPass_1 || p.endPass_2);
        EXPECT_EQ(p.PlayerBallSkin_Money[3], 6000);
        EXPECT_EQ(p.GameSkyBox_Money_Water[1], 3500);
    });
}

TEST_F(Profile, SavedFieldsReadBackAfterARestartAndStartLevelIsFixedAtFirstSave) {
    // StartLevel only seeds GamePass when nothing is stored. The first session reads 3 and saves
    // it; the second runs with StartLevel 7 and still reads 3.
    GameRoot_Taye::StartLevel = 3;
    session([](engine::Scene&) {
        auto& p = PlayerPrefsMgr::Instance();
        EXPECT_EQ(p.GamePass, 3);
        p.Money = 1234;
        p.Hp_water = 2;
        p.PlayerBallSkin[2] = true;
        p.GameSkyBox_Water[1] = true;
        p.NowGameSkyBox_Water = 1;
        p.Ismusic = false;
        p.IS_Tishi = false;
        p.SaveGame_Data();
    });
    GameRoot_Taye::StartLevel = 7;
    session([](engine::Scene&) {
        auto& p = PlayerPrefsMgr::Instance();
        EXPECT_EQ(p.GamePass, 3) << "stored at the first save";
        EXPECT_EQ(p.Money, 1234);
        EXPECT_EQ(p.Hp_water, 2);
        EXPECT_TRUE(p.PlayerBallSkin[2]);
        EXPECT_TRUE(p.GameSkyBox_Water[1]);
        EXPECT_EQ(p.NowGameSkyBox_Water, 1);
        EXPECT_FALSE(p.Ismusic);
        EXPECT_FALSE(p.IS_Tishi);
    });
}

TEST_F(Profile, UnsavedChangesAreLostAndMilestonesPersistOnTheirOwn) {
    session([](engine::Scene&) {
        auto& p = PlayerPrefsMgr::Instance();
        p.Money = 50;  // never saved
        engine::LogCapture logs;
        // The first call finds the flag unset, sets it and sends the report. The second finds it
        // set and sends nothing, so the text appears once in the log.
        p.MarkMilestone(p.enterPass_1_100m, "enterPass_1_100m", "进入第一关100米");
        p.MarkMilestone(p.enterPass_1_100m, "enterPass_1_100m", "进入第一关100米");
        EXPECT_EQ(occurrences(logs.text(), "上报自定义事件:进入第一关100米"), 1u);
    });
    session([](engine::Scene&) {
        auto& p = PlayerPrefsMgr::Instance();
        // The two kinds of value part here: Money needed SaveGame_Data, which was not called, and
        // falls back to 0, while MarkMilestone stored its own flag.
        EXPECT_EQ(p.Money, 0);
        EXPECT_TRUE(p.enterPass_1_100m);
        engine::LogCapture logs;
        p.MarkMilestone(p.enterPass_1_100m, "enterPass_1_100m", "进入第一关100米");
        EXPECT_FALSE(logs.contains("上报自定义事件:进入第一关100米")) << "never sent again in a later run";
    });
}

// Stored counts at the int32 limits used to overflow in the coin, key, level and life arithmetic
// (a release build played level -2147483648), and a StartLevel of -1 played "level -1".
TEST_F(Profile, StoredValuesOutOfRangeReadAsTheNearestValidOnes) {
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    // Each row holds the stored key, the stored number, the field that reads it and the expected
    // result. Values are pulled to the nearest bound: water lives of kMax read as 5, skin index 99
    // as 3, sky index -1 as 0. Money at kMax is already valid and stays unchanged.
    const std::vector<std::tuple<const char*, int, int PlayerPrefsMgr::*, int>> cases = {
        {"GamePass", kMin, &PlayerPrefsMgr::GamePass, 1},
        {"GamePass", 0, &PlayerPrefsMgr::GamePass, 1},
        {"GamePass", kMax, &PlayerPrefsMgr::GamePass, kMaxLevel},
        {"GamePass_Water", -3, &PlayerPrefsMgr::GamePass_Water, 1},
        {"Hp", kMin, &PlayerPrefsMgr::Hp, 0},
        {"Hp_water", kMax, &PlayerPrefsMgr::Hp_water, 5},
        {"NowPlayerBallSkin", 99, &PlayerPrefsMgr::NowPlayerBallSkin, 3},
        {"NowGameSkyBox_Water", -1, &PlayerPrefsMgr::NowGameSkyBox_Water, 0},
        {"Money", kMax, &PlayerPrefsMgr::Money, kMax},
    };
    // The rows share one file, so values from earlier rows remain stored; each row overwrites the
    // key it checks.
    for (const auto& [key, stored, field, read] : cases) {
        session([&](engine::Scene& scene) {
            // The bad value goes straight into the store, past the profile's own code, and before
            // the first Instance(), which reads it.
            scene.service<engine::StoredSettings>()->store().setInt(key, stored);
            EXPECT_EQ(PlayerPrefsMgr::Instance().*field, read) << key << " " << stored;
        });
    }
    GameRoot_Taye::StartLevel = -1;
    // The rows above left a GamePass in the file, and a stored level takes precedence over
    // StartLevel. With the file gone, StartLevel -1 is really used and is raised to 1.
    std::filesystem::remove(file);
    session([](engine::Scene&) { EXPECT_EQ(PlayerPrefsMgr::Instance().GamePass, 1); });
}

TEST(Counts, ArithmeticSaturatesAtTheLimits) {
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    EXPECT_EQ(SaturatingAdd(kMax, 10), kMax);
    EXPECT_EQ(SaturatingAdd(kMin, -1), kMin);
    // A sum that stays in range is exact, even close to the limit: kMax - 5 + 3 is kMax - 2.
    EXPECT_EQ(SaturatingAdd(kMax - 5, 3), kMax - 2);
    EXPECT_EQ(NextLevel(kMaxLevel), kMaxLevel);
    // A level below the valid range leads to level 1, not to its own value plus one.
    EXPECT_EQ(NextLevel(kMin), 1);
    EXPECT_EQ(NextLevel(149), 150);
}
