// Values, types, deletion and the write listener of the settings store, on real files.
#include "engine/storage/settings_store.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "engine/base/log.h"
#include "storage_test_support.h"

namespace engine {
namespace {

class SettingsStoreTest : public ::testing::Test {
protected:
    test::TempFolder folder;
    std::filesystem::path file = folder.path() / "settings.db";
};

// A variant holds one alternative at a time, so at most one of the three setters runs.
void store(SettingsStore& settings, const std::string& key, const SettingValue& value) {
    if (const int* number = std::get_if<int>(&value)) settings.setInt(key, *number);
    if (const float* number = std::get_if<float>(&value)) settings.setFloat(key, *number);
    if (const std::string* text = std::get_if<std::string>(&value)) settings.setString(key, *text);
}

// Reads the key back through the getter of the value's own type.
SettingValue readAs(const SettingsStore& settings, const std::string& key, const SettingValue& type) {
    // The type argument only selects the getter; its content is not read. The fallbacks -99 and
    // "absent" occur in none of the round-trip cases, so a missing key cannot pass for a stored
    // one.
    if (std::holds_alternative<int>(type)) return settings.getInt(key, -99);
    if (std::holds_alternative<float>(type)) return settings.getFloat(key, -99.0f);
    return settings.getString(key, "absent");
}

// Covers the limits of int and float, an empty text, non-ASCII text and a 10,000-character value.
// One key and one value contain SQL with quotes; they come back unchanged only if the store treats
// them as data, not as part of a statement.
const std::vector<std::pair<std::string, SettingValue>> roundTripCases = {
    {"Money", 1234},
    {"zero", 0},
    {"negative", -5},
    {"intMax", INT_MAX},
    {"intMin", INT_MIN},
    {"half", 0.5f},
    {"tenth", 0.1f},
    {"tiny", 1e-30f},
    {"floatMax", std::numeric_limits<float>::max()},
    {"negativeZero", -0.0f},
    {"st_key_uuid", std::string("3f2b8c1e-0d4a-4c55-9a77-1b2c3d4e5f60")},
    {"empty", std::string()},
    {"chinese", std::string("进入第一关100米")},
    {"quotes", std::string("it's \"quoted\"; DROP TABLE settings; --")},
    {"'; DROP TABLE settings; --", 7},
    {"金币", 99},
    {"long", std::string(10000, 'x')},
};

TEST_F(SettingsStoreTest, EveryTypeSurvivesReopening) {
    // Neither data nor profile exists yet, so the store has to create both folders before it can
    // open its file.
    const auto nestedFile = folder.path() / "data" / "profile" / "settings.db";
    {
        SettingsStore settings(nestedFile);
        // No commit is called; the end of this block destroys the store, and that must write
        // everything.
        for (const auto& [key, value] : roundTripCases) store(settings, key, value);
    }
    SettingsStore reopened(nestedFile);
    for (const auto& [key, value] : roundTripCases) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(reopened.hasKey(key));
        const SettingValue back = readAs(reopened, key, value);
        // Floats are compared exactly, without a tolerance, so 0.1f must come back as the very
        // same float.
        EXPECT_EQ(back, value);
        if (const float* number = std::get_if<float>(&value)) {
            // -0.0f == 0.0f is true, so the comparison above would miss a lost sign; only the sign
            // bit shows it.
            EXPECT_EQ(std::signbit(std::get<float>(back)), std::signbit(*number));
        }
    }
    EXPECT_FALSE(reopened.hasKey("never set"));
}

// The file is new, so no key exists. A getter called without a default falls back to 0 for an int
// and to an empty string for text.
TEST_F(SettingsStoreTest, AbsentKeysReadAsTheDefault) {
    SettingsStore settings(file);
    EXPECT_EQ(settings.getInt("st_key_uid", -1), -1);
    EXPECT_EQ(settings.getInt("st_key_uid"), 0);
    EXPECT_EQ(settings.getFloat("volume", 0.75f), 0.75f);
    EXPECT_EQ(settings.getString("st_key_uuid"), "");
    EXPECT_EQ(settings.getString("name", "player"), "player");
}

// Getters do not convert between types: with 42 stored as an int, getFloat returns its default
// -1.0f and getString returns "none", although hasKey is true. The same key is reused in each
// pass, so every later pass also replaces a value of another type.
TEST_F(SettingsStoreTest, AKeyOfAnotherTypeReadsAsTheDefault) {
    const std::vector<SettingValue> stored = {42, 2.5f, std::string("text")};
    for (const SettingValue& value : stored) {
        SCOPED_TRACE(settingJson(value));
        {
            SettingsStore settings(file);
            store(settings, "key", value);
        }
        SettingsStore settings(file);
        EXPECT_TRUE(settings.hasKey("key"));
        EXPECT_EQ(settings.getInt("key", -1), std::holds_alternative<int>(value) ? 42 : -1);
        EXPECT_EQ(settings.getFloat("key", -1.0f), std::holds_alternative<float>(value) ? 2.5f : -1.0f);
        EXPECT_EQ(settings.getString("key", "none"),
                  std::holds_alternative<std::string>(value) ? "text" : "none");
    }
}

TEST_F(SettingsStoreTest, ASetReplacesTheTypeOfTheKey) {
    {
        SettingsStore settings(file);
        settings.setInt("key", 1);
        // Committing the int first puts a row in the file, so the later text has to replace a
        // stored value and not merely a pending one.
        settings.commit();
        settings.setString("key", "now text");
    }
    SettingsStore settings(file);
    EXPECT_EQ(settings.getString("key"), "now text");
    EXPECT_EQ(settings.getInt("key", -1), -1);
}

TEST_F(SettingsStoreTest, DeletionsReachTheFile) {
    {
        SettingsStore settings(file);
        settings.setInt("kept", 1);
        settings.setInt("deleted", 2);
        settings.setInt("deletedBeforeCommit", 3);
        settings.commit();
        settings.deleteKey("deleted");
        // This key is set and deleted between two commits, so it must never appear in the file.
        settings.setInt("fresh", 4);
        settings.deleteKey("fresh");
        settings.deleteKey("never there");
        // The file holds 3 and the pending value is 5. The delete has to drop the pending 5 and
        // also remove the stored 3; handling only one of them would leave a row behind.
        settings.setInt("deletedBeforeCommit", 5);
        settings.deleteKey("deletedBeforeCommit");
        EXPECT_FALSE(settings.hasKey("deleted"));
        EXPECT_EQ(settings.getInt("deleted", -1), -1);
    }
    // The rows are read after the store is closed and through another connection, so this checks
    // the file and not the store's memory. Values arrive as text, hence "1".
    EXPECT_EQ(test::readRows(file), (std::map<std::string, std::string>{{"kept", "1"}}));
}

TEST_F(SettingsStoreTest, DeleteAllLeavesOnlyLaterWrites) {
    {
        SettingsStore settings(file);
        settings.setInt("old", 1);
        settings.setString("older", "x");
        settings.commit();
        // At deleteAll there is a committed row, a value not yet written and a deletion not yet
        // written. None of them may outlive the call.
        settings.setInt("pending", 2);
        settings.deleteKey("old");
        settings.deleteAll();
        EXPECT_FALSE(settings.hasKey("older"));
        // The committed rows are still in the file, so the clearing itself counts as a change
        // awaiting a commit.
        EXPECT_TRUE(settings.dirty());
        // When the store closes, the clearing must take effect before this write, or the new key
        // would be wiped with the old ones.
        settings.setInt("after", 3);
    }
    EXPECT_EQ(test::readRows(file), (std::map<std::string, std::string>{{"after", "3"}}));
}

TEST_F(SettingsStoreTest, TheListenerHearsEverySet) {
    SettingsStore settings(file);
    std::vector<std::pair<std::string, SettingValue>> heard;
    settings.setWriteListener([&](std::string_view key, const SettingValue& value) {
        // The key arrives as a view that owns no characters, so it is copied into a string to be
        // kept after the call.
        heard.emplace_back(std::string(key), value);
    });
    settings.setInt("Money", 10);
    settings.setFloat("volume", 0.5f);
    settings.setString("st_key_uuid", "abc");
    settings.setInt("Money", 10);  // unchanged, still a write the trace records
    // Deleting is not a set: the expected list has four entries and none for this call.
    settings.deleteKey("Money");
    const std::vector<std::pair<std::string, SettingValue>> expected = {
        {"Money", 10}, {"volume", 0.5f}, {"st_key_uuid", std::string("abc")}, {"Money", 10}};
    EXPECT_EQ(heard, expected);
}

// A folder that cannot be made (its parent is a plain file) leaves a working store in memory.
TEST_F(SettingsStoreTest, AnUnopenableFileLeavesAStoreInMemory) {
    // A plain file in the place of the parent folder makes creation fail for every user, whereas
    // missing permissions would not stop root.
    test::writeBytes(folder.path() / "blocker", "not a folder");
    const auto unreachable = folder.path() / "blocker" / "settings.db";
    LogCapture log;
    SettingsStore settings(unreachable);
    EXPECT_TRUE(log.contains("settings store " + unreachable.string() + " cannot be opened"));
    settings.setInt("Money", 5);
    // This commit has no file to reach, so the value must stay readable from memory and the store
    // must stay dirty.
    settings.commit();
    EXPECT_EQ(settings.getInt("Money"), 5);
    EXPECT_TRUE(settings.dirty());
}

// Floats appear in short form, 0.1f as 0.1 and not as 0.100000001. JSON has no notation for NaN or
// infinity, so both become null. The byte 0xff is not valid UTF-8 and turns into the replacement
// character U+FFFD, whose bytes are EF BF BD.
TEST(SettingJson, RendersEachTypeAsJson) {
    const std::vector<std::pair<SettingValue, std::string>> cases = {
        {42, "42"},
        {-7, "-7"},
        {0.5f, "0.5"},
        {0.1f, "0.1"},
        {1e20f, "1e+20"},
        {std::numeric_limits<float>::quiet_NaN(), "null"},
        {std::numeric_limits<float>::infinity(), "null"},
        {std::string("金币"), "\"金币\""},
        {std::string("say \"hi\"\n"), "\"say \\\"hi\\\"\\n\""},
        {std::string("\xff"), "\"\xEF\xBF\xBD\""},
    };
    for (const auto& [value, json] : cases) EXPECT_EQ(settingJson(value), json);
}

}  // namespace
}  // namespace engine
