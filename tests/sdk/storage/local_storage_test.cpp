// The SDK's typed stored settings: defaults on a fresh installation, values that are on disk as
// soon as they are set (before any frame ends), and a run without a store.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "engine/base/log.h"
#include "engine/scene/scene.h"
#include "engine/storage/settings_store.h"
#include "engine/storage/stored_settings.h"
#include "sdk/core/KXLocalStorage.h"
#include "sdk/core/KxConstant.h"

namespace {

class LocalStorage : public ::testing::Test {
protected:
    LocalStorage() {
        std::filesystem::create_directories(folder);
        scene = std::make_unique<engine::Scene>();
        scene->addService<engine::StoredSettings>(file);
    }
    ~LocalStorage() override {
        scene.reset();
        std::filesystem::remove_all(folder);
    }

    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("kx-storage-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    const std::filesystem::path file = folder / "settings.db";
    std::unique_ptr<engine::Scene> scene;
};

TEST_F(LocalStorage, AFreshInstallationAnswersTheDefaults) {
    EXPECT_EQ(KXLocalStorage::getIntItem(KxConstant::ST_KEY_UID, -1), -1);
    EXPECT_EQ(KXLocalStorage::getStringItem(KxConstant::ST_KEY_UUID, ""), "");
    EXPECT_EQ(KXLocalStorage::getIntItem(KxConstant::ST_KEY_PRIVACY_PANEL, -1), -1);
    EXPECT_EQ(KXLocalStorage::getFloatItem("f", 2.5f), 2.5f);
}

struct StoredItem {
    const char* name;
    std::function<void()> set;
    std::function<void(const engine::SettingsStore&)> expectOnDisk;
    std::function<void()> expectRead;
};

TEST_F(LocalStorage, EachSetIsOnDiskBeforeTheFrameEnds) {
    const std::vector<StoredItem> items{
        {"int", [] { KXLocalStorage::setIntItem(KxConstant::ST_KEY_UID, 1042); },
         [](const engine::SettingsStore& disk) { EXPECT_EQ(disk.getInt(KxConstant::ST_KEY_UID, -1), 1042); },
         [] { EXPECT_EQ(KXLocalStorage::getIntItem(KxConstant::ST_KEY_UID, -1), 1042); }},
        {"string", [] { KXLocalStorage::setStringItem(KxConstant::ST_KEY_UUID, "0123abcd"); },
         [](const engine::SettingsStore& disk) {
             EXPECT_EQ(disk.getString(KxConstant::ST_KEY_UUID), "0123abcd");
         },
         [] { EXPECT_EQ(KXLocalStorage::getStringItem(KxConstant::ST_KEY_UUID, ""), "0123abcd"); }},
        {"float", [] { KXLocalStorage::setFloatItem("volume", 0.75f); },
         [](const engine::SettingsStore& disk) { EXPECT_EQ(disk.getFloat("volume", -1), 0.75f); },
         [] { EXPECT_EQ(KXLocalStorage::getFloatItem("volume", -1), 0.75f); }},
    };
    for (const StoredItem& item : items) {
        SCOPED_TRACE(item.name);
        item.set();
        item.expectRead();
        // A second connection to the file sees only what was committed: no frame has ended, so
        // only the set's own flush can have put it there (as after a crash right after the set).
        const engine::SettingsStore disk(file);
        item.expectOnDisk(disk);
    }
}

TEST_F(LocalStorage, AValueSurvivesARestart) {
    KXLocalStorage::setIntItem(KxConstant::ST_KEY_PRIVACY_PANEL, 1);
    scene = std::make_unique<engine::Scene>();
    scene->addService<engine::StoredSettings>(file);
    EXPECT_EQ(KXLocalStorage::getIntItem(KxConstant::ST_KEY_PRIVACY_PANEL, -1), 1);
}

TEST(LocalStorageWithoutStore, GetsAnswerTheDefaultAndSetsAreLoggedAndDropped) {
    engine::Scene scene;
    engine::LogCapture logs;
    KXLocalStorage::setIntItem(KxConstant::ST_KEY_UID, 7);
    EXPECT_TRUE(logs.contains("KXLocalStorage: 没有存储服务，未保存 st_key_uid")) << logs.text();
    EXPECT_EQ(KXLocalStorage::getIntItem(KxConstant::ST_KEY_UID, -1), -1);
}

}  // namespace
