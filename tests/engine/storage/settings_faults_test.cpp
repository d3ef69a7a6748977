// Faults that are not the file's: a full disk, missing permissions, a read-only folder or another
// process's lock leave a healthy file in place; values that cannot be stored are refused alone;
// a checkpoint puts the progress into the file itself.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <thread>

#include "engine/base/log.h"
#include "engine/storage/settings_store.h"
#include "storage_test_support.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class SettingsFaultsTest : public ::testing::Test {
protected:
    test::TempFolder folder;
    fs::path file = folder.path() / "settings.db";
};

// Root ignores permission bits: the child takes an ordinary user's rights first.
void actAsOrdinaryUser() {
    if (::geteuid() != 0) return;
    if (::setegid(65534) != 0 || ::seteuid(65534) != 0) std::abort();
}

struct Fault {
    const char* name;
    // Runs in the child before the store opens; true when the fault is in place.
    std::function<bool(const fs::path& file)> apply;
};

// Each of these used to be taken for damage: the healthy file was set aside and the player began
// again at level 1, even after the fault had gone.
TEST_F(SettingsFaultsTest, AFaultThatIsNotTheFilesLeavesItInPlaceAndRunsInMemory) {
    const Fault faults[] = {
        {"no space",
         [](const fs::path&) {
             signal(SIGXFSZ, SIG_IGN);
             const rlimit none{0, RLIM_INFINITY};
             return setrlimit(RLIMIT_FSIZE, &none) == 0;
         }},
        {"no permission",
         [](const fs::path& file) {
             fs::permissions(file.parent_path(), fs::perms(0755));
             fs::permissions(file, fs::perms::none);
             actAsOrdinaryUser();
             return true;
         }},
        {"read-only folder",
         [](const fs::path& file) {
             fs::permissions(file, fs::perms(0666));
             fs::permissions(file.parent_path(), fs::perms(0555));
             actAsOrdinaryUser();
             return true;
         }},
        {"locked by another process",
         [](const fs::path& file) {
             sqlite3* other = nullptr;
             sqlite3_open(file.c_str(), &other);
             return sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr,
                                 nullptr) == SQLITE_OK;
         }},
    };
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.name);
        {
            SettingsStore healthy(file);
            healthy.setInt("GamePass", 7);
        }
        const int result = test::runChild([&] {
            if (!fault.apply(file)) return 10;
            LogCapture log;
            SettingsStore settings(file);
            if (!log.contains("settings are kept in memory only and the file is left as it is")) return 11;
            if (log.contains("kept aside")) return 12;
            settings.setInt("GamePass", 8);
            settings.commit();
            return settings.getInt("GamePass") == 8 ? 0 : 13;
        });
        EXPECT_EQ(result, 0);
        fs::permissions(folder.path(), fs::perms(0700));
        fs::permissions(file, fs::perms(0600));
        EXPECT_FALSE(fs::exists(file.string() + ".corrupt-1"));
        EXPECT_EQ(SettingsStore(file).getInt("GamePass"), 7) << "the next start finds the progress";
    }
}

// One stored NaN used to fail every later commit of the run ("NOT NULL constraint failed").
TEST_F(SettingsFaultsTest, AFloatThatCannotBeStoredIsRefusedAndOtherSavesGoOn) {
    LogCapture log;
    SettingsStore settings(file);
    settings.setFloat("volume", 0.5f);
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()}) {
        settings.setFloat("volume", bad);
        settings.setInt("GamePass", 3);
        settings.commit();
        EXPECT_FALSE(settings.dirty()) << bad;
    }
    EXPECT_EQ(settings.getFloat("volume"), 0.5f);
    EXPECT_TRUE(log.contains("refuses volume = nan: not a finite number")) << log.text();
    EXPECT_FALSE(log.contains("could not commit"));
    EXPECT_EQ(test::readRows(file).at("GamePass"), "3");
}

// A number beyond its kind's range, written into the file by another program, used to read as
// infinity (a float) or wrap (an integer); it now reads as absent, with a line, as a value the
// setters would refuse, and the rows beside it still read.
TEST_F(SettingsFaultsTest, AStoredNumberBeyondItsKindsRangeReadsAsAbsent) {
    SettingsStore(file).setFloat("speed", 2.5f);
    struct Row {
        const char* key;
        const char* kind;
        const char* value;  // SQL literal
        const char* line;
    };
    const Row rows[] = {
        {"volume", "float", "1e39",
         "settings: volume holds 1.0e+39, beyond the range of a float: read as absent"},
        {"drag", "float", "-1e300", "settings: drag holds -1.0e+300, beyond the range of a float"},
        {"Money", "int", "5000000000", "settings: Money holds 5000000000, beyond the range of an int"},
        {"Hp", "int", "-2147483649", "settings: Hp holds -2147483649, beyond the range of an int"},
    };
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    for (const Row& row : rows) {
        const std::string sql = std::string("INSERT OR REPLACE INTO settings VALUES ('") + row.key + "', '" +
                                row.kind + "', " + row.value + ")";
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }
    sqlite3_close(db);

    LogCapture log;
    SettingsStore settings(file);
    for (const Row& row : rows) {
        EXPECT_FALSE(settings.hasKey(row.key)) << row.key;
        EXPECT_TRUE(log.contains(row.line)) << log.text();
    }
    EXPECT_EQ(settings.getFloat("volume", 0.5f), 0.5f);
    EXPECT_EQ(settings.getInt("Money", 7), 7);
    EXPECT_EQ(settings.getFloat("speed"), 2.5f);
}

// The progress used to live only in the write-ahead log for the whole run: a log lost before a
// clean exit took every level with it.
TEST_F(SettingsFaultsTest, ACheckpointPutsTheProgressIntoTheFileItself) {
    const fs::path fileAlone = folder.path() / "alone.db";
    const int result = test::runChild([&] {
        SettingsStore settings(file);
        settings.setInt("GamePass", 12);
        settings.checkpoint();
        for (int tries = 0; tries < 300; ++tries) {
            fs::copy_file(file, fileAlone, fs::copy_options::overwrite_existing);
            if (test::readRows(fileAlone).count("GamePass") == 1) return 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return 1;  // exits without closing the store, as a crash would
    });
    EXPECT_EQ(result, 0);
    fs::remove(file.string() + "-wal");
    fs::remove(file.string() + "-shm");
    EXPECT_EQ(SettingsStore(file).getInt("GamePass"), 12);
}

}  // namespace
}  // namespace engine
