// A damaged store file is kept aside with one error line, and a fresh store takes its place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "engine/base/log.h"
#include "engine/storage/settings_store.h"
#include "storage_test_support.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class SettingsRecoveryTest : public ::testing::Test {
protected:
    // A real store of several pages, closed cleanly.
    void writeRealStore() {
        // The 300 values alone take 30,000 bytes, and the store's destructor writes and closes
        // them when the function ends. Letters repeat every 26 keys, so key27 holds a hundred
        // times 'b'.
        SettingsStore settings(file);
        for (int i = 0; i < 300; ++i)
            settings.setString("key" + std::to_string(i), std::string(100, 'a' + i % 26));
    }

    test::TempFolder folder;
    fs::path file = folder.path() / "settings.db";
};

// The fixed seed yields the same bytes on every run, so a failure can be repeated. Each byte keeps
// the low eight bits of one generated number.
std::string garbage(std::size_t size) {
    std::mt19937 random(7);
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    return bytes;
}

std::uint32_t bigEndian(const std::string& bytes, std::size_t at, std::size_t size) {
    std::uint32_t number = 0;
    // The cast to unsigned char keeps a byte above 0x7f from being sign-extended over the bytes
    // already gathered. Bytes 0x10 0x00 give 16, then 16 << 8 | 0 = 4096. More than four bytes
    // would push the first ones out.
    for (std::size_t i = 0; i < size; ++i) number = number << 8 | static_cast<unsigned char>(bytes[at + i]);
    return number;
}

int lineCount(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

struct Damage {
    const char* name;
    std::function<void(const fs::path&)> apply;
};

TEST_F(SettingsRecoveryTest, ADamagedFileIsKeptAsideAndAFreshStoreStarts) {
    const Damage damages[] = {
        {"garbage bytes", [](const fs::path& db) { test::writeBytes(db, garbage(8192)); }},
        {"truncated database", [](const fs::path& db) { fs::resize_file(db, fs::file_size(db) / 2); }},
        {"overwritten header",
         [](const fs::path& db) {
             std::string bytes = test::readBytes(db);
             // An SQLite file begins with a 100-byte header. Replacing exactly that much leaves
             // the file's length and all later bytes as they were.
             bytes.replace(0, 100, garbage(100));
             test::writeBytes(db, bytes);
         }},
        {"overwritten table pages",
         [](const fs::path& db) {
             std::string bytes = test::readBytes(db);
             // The first 4096 bytes, header included, stay intact, so the damage lies only in what
             // follows.
             bytes.replace(4096, bytes.size() - 4096, garbage(bytes.size() - 4096));
             test::writeBytes(db, bytes);
         }},
        // Every row still reads, but the next write that needs a free page would fail, and every
        // commit of the run with it.
        {"damaged free-page list",
         [](const fs::path& db) {
             {
                 SettingsStore settings(db);
                 // Only key0 remains. The pages emptied by the other 299 deletions go to SQLite's
                 // free-page list, which is what this case needs to damage.
                 for (int i = 1; i < 300; ++i) settings.deleteKey("key" + std::to_string(i));
             }
             std::string bytes = test::readBytes(db);
             // In the SQLite header, the two bytes at offset 16 hold the page size and the four
             // bytes at offset 32 the number of the first free-list trunk page.
             const std::uint32_t pageSize = bigEndian(bytes, 16, 2);
             const std::uint32_t firstTrunkPage = bigEndian(bytes, 32, 4);
             // Zero would mean an empty free list, and page 1 holds the header, so neither would
             // give this case its intended damage.
             ASSERT_GT(firstTrunkPage, 1u);
             // Pages are numbered from 1: with 4096-byte pages, page 3 starts at (3 - 1) * 4096 =
             // 8192.
             bytes.replace((firstTrunkPage - 1) * pageSize, pageSize, garbage(pageSize));
             test::writeBytes(db, bytes);
         }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        fs::remove(file);
        // A copy left by the previous case would occupy this name, and the store would move on to
        // .corrupt-2.
        fs::remove(file.string() + ".corrupt-1");
        writeRealStore();
        // With no log beside it, the main file holds all the data, and no intact copy of a page
        // can hide the damage.
        ASSERT_FALSE(fs::exists(file.string() + "-wal"));
        damage.apply(file);
        const std::string damagedBytes = test::readBytes(file);

        {
            LogCapture log;
            SettingsStore settings(file);
            EXPECT_EQ(lineCount(log.text()), 1) << log.text();
            EXPECT_TRUE(log.contains("settings store " + file.string() + " is unreadable")) << log.text();
            EXPECT_TRUE(log.contains(file.string() + ".corrupt-1")) << log.text();
            EXPECT_FALSE(settings.hasKey("key0"));
            settings.setInt("Money", 42);
        }
        // Comparing inside EXPECT_TRUE keeps thousands of raw bytes out of the failure message.
        EXPECT_TRUE(test::readBytes(file.string() + ".corrupt-1") == damagedBytes);
        LogCapture log;
        const SettingsStore reopened(file);
        EXPECT_EQ(log.text(), "");
        EXPECT_EQ(reopened.getInt("Money"), 42);
    }
}

TEST_F(SettingsRecoveryTest, EachDamagedFileKeepsItsOwnPlaceAside) {
    // A short text is enough here, since it lacks the header of an SQLite file. The two texts
    // differ so that each copy can be told apart.
    test::writeBytes(file, "first damaged store");
    { const SettingsStore settings(file); }
    test::writeBytes(file, "second damaged store");
    LogCapture log;
    const SettingsStore settings(file);
    EXPECT_TRUE(log.contains(file.string() + ".corrupt-2")) << log.text();
    EXPECT_EQ(test::readBytes(file.string() + ".corrupt-1"), "first damaged store");
    EXPECT_EQ(test::readBytes(file.string() + ".corrupt-2"), "second damaged store");
}

// A process that died with commits still in the write-ahead log leaves the log next to the file.
// The log belongs to the damaged file: its commits stay with the file kept aside (SQLite may fold
// them into it on closing) and never reach the fresh store.
TEST_F(SettingsRecoveryTest, TheWriteAheadLogGoesAsideWithItsFile) {
    writeRealStore();
    // _exit skips the store's destructor, so the database is never closed and the commit stays in
    // the log.
    ASSERT_EQ(test::runChild([&]() -> int {
                  SettingsStore settings(file);
                  settings.setString("key0", "changed");
                  settings.commit();
                  _exit(0);
              }),
              0);
    // Guards the setup: if the change were already folded into the main file, the test would say
    // nothing about the log.
    ASSERT_TRUE(test::readBytes(file.string() + "-wal").find("changed") != std::string::npos);
    std::string bytes = test::readBytes(file);
    bytes.replace(0, 100, garbage(100));
    test::writeBytes(file, bytes);

    {
        LogCapture log;
        SettingsStore settings(file);
        EXPECT_EQ(lineCount(log.text()), 1) << log.text();
        EXPECT_FALSE(settings.hasKey("key0"));
        settings.setInt("Money", 42);
    }
    // readBytes returns an empty string for a file that does not exist, so the search works
    // whether or not a separate log was kept.
    const std::string keptAside =
        test::readBytes(file.string() + ".corrupt-1") + test::readBytes(file.string() + ".corrupt-1-wal");
    EXPECT_NE(keptAside.find("changed"), std::string::npos);
    LogCapture log;
    const SettingsStore reopened(file);
    EXPECT_EQ(log.text(), "");
    EXPECT_EQ(reopened.getInt("Money"), 42);
    // Had the old log taken effect on the fresh file, key0 could have come back at this second
    // opening.
    EXPECT_FALSE(reopened.hasKey("key0"));
}

}  // namespace
}  // namespace engine
