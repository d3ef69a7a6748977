// When changes reach the file: only on commit, in one transaction, and again after a failure.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/base/log.h"
#include "engine/storage/settings_store.h"
#include "storage_test_support.h"

namespace engine {
namespace {

class SettingsCommitTest : public ::testing::Test {
protected:
    // Must stay above file, whose initialiser calls folder.path(): members are initialised in the
    // order they are declared.
    test::TempFolder folder;
    std::filesystem::path file = folder.path() / "settings.db";
};

// Sets key0 to key29 to value + i. The same value again changes nothing, while a value one higher
// changes all 30 keys.
void setProfile(SettingsStore& settings, int value) {
    for (int i = 0; i < 30; ++i) settings.setInt("key" + std::to_string(i), value + i);
}

// Counts matches by searching on from one character after the last hit, so a test can tell one log
// line from a repeated one.
int occurrences(const std::string& text, const std::string& fragment) {
    int count = 0;
    for (auto at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) ++count;
    return count;
}

TEST_F(SettingsCommitTest, WritesReachTheFileOnlyOnCommit) {
    SettingsStore settings(file);
    EXPECT_FALSE(settings.dirty());
    settings.setInt("Money", 100);
    settings.setString("st_key_uuid", "abc");
    EXPECT_TRUE(settings.dirty());
    EXPECT_EQ(settings.getInt("Money"), 100);
    // Reads the file and not the store: the store already answers 100 while the file has no rows.
    EXPECT_TRUE(test::readRows(file).empty());

    settings.commit();
    EXPECT_FALSE(settings.dirty());
    EXPECT_EQ(test::readRows(file),
              (std::map<std::string, std::string>{{"Money", "100"}, {"st_key_uuid", "abc"}}));

    settings.setInt("Money", 150);
    // Until the next write the store and the file differ: 150 in memory, 100 on disk.
    EXPECT_EQ(test::readRows(file).at("Money"), "100");
    settings.flush();
    EXPECT_EQ(test::readRows(file).at("Money"), "150");
}

TEST_F(SettingsCommitTest, EachCommitIsOneTransaction) {
    SettingsStore settings(file);
    // Opening may itself write to the log, so the checks count from this number and not from zero.
    const int atOpen = test::walCommits(file);

    setProfile(settings, 1);
    settings.commit();
    EXPECT_EQ(test::walCommits(file), atOpen + 1);

    settings.commit();
    EXPECT_EQ(test::walCommits(file), atOpen + 1) << "a commit with nothing changed wrote a transaction";

    // Saving a profile whose values did not change is not a change.
    setProfile(settings, 1);
    EXPECT_FALSE(settings.dirty());
    settings.commit();
    EXPECT_EQ(test::walCommits(file), atOpen + 1);

    setProfile(settings, 2);
    settings.deleteKey("key0");
    settings.setString("note", "x");
    settings.commit();
    EXPECT_EQ(test::walCommits(file), atOpen + 2);
    // 30 keys, less the deleted key0, plus note: 30 rows. The sets and the deletion shared one
    // transaction.
    EXPECT_EQ(test::readRows(file).size(), 30u);
}

// The log is folded back into the file off the main thread once it passes a thousand pages; the
// next commit after a complete fold starts the log afresh.
TEST_F(SettingsCommitTest, TheLogIsFoldedBackWhileTheStoreStaysOpen) {
    SettingsStore settings(file);
    int round = 0;
    while (round < 1500) {
        // The value has to differ each round, since setting an unchanged value leaves nothing to
        // commit and the log would not grow.
        settings.setInt("GamePass", ++round);
        settings.commit();
    }
    // Without a long log to begin with, the loop below would end at once and prove nothing.
    ASSERT_GE(test::walCommits(file), 1000);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The fold runs on its own time, so the test polls. It also has to keep committing, because
    // the log restarts only with a commit after the fold; the deadline turns an endless wait into
    // a failure.
    while (test::walCommits(file) >= 1000 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        settings.setInt("GamePass", ++round);
        settings.commit();
    }
    EXPECT_LT(test::walCommits(file), 1000);
    // The last value written must survive the fold and the restart of the log.
    EXPECT_EQ(test::readRows(file).at("GamePass"), std::to_string(round));
}

TEST_F(SettingsCommitTest, ALockedFileKeepsTheChangesForTheNextCommit) {
    SettingsStore settings(file);
    settings.setInt("Money", 1);
    settings.commit();

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // Takes SQLite's write lock on a second connection, so the store's commits fail until the
    // rollback below.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    LogCapture log;
    settings.setInt("Money", 2);
    settings.setInt("GameKey", 3);
    settings.commit();
    // The second failing commit is there to show that a lasting fault is logged once, not at each
    // try.
    settings.commit();
    EXPECT_EQ(occurrences(log.text(), "settings store " + file.string() + " could not commit"), 1)
        << log.text();
    // The failed commits kept both changes pending, and reads still give the new value.
    EXPECT_TRUE(settings.dirty());
    EXPECT_EQ(settings.getInt("Money"), 2);

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // No value is set again after the lock is gone: this commit has to write what was kept, Money
    // = 2 and GameKey = 3.
    settings.commit();
    EXPECT_FALSE(settings.dirty());
    EXPECT_TRUE(log.contains("commits again"));
    EXPECT_EQ(test::readRows(file), (std::map<std::string, std::string>{{"GameKey", "3"}, {"Money", "2"}}));
}

}  // namespace
}  // namespace engine
