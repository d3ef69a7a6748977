#pragma once
// Stored settings: integers, floats and strings by key in one SQLite file.
//
// Writes change memory at once and reach the file when commit() runs (the engine loop commits at
// the end of every frame, on pause and at exit); everything changed since the last commit goes in
// one transaction, so a killed process loses at most the writes of the current frame and the file
// stays whole. Reads come from memory: the whole store is loaded when it opens.
//
// A damaged store file is kept aside as "<file>.corrupt-<n>" and a fresh store starts; a file
// that cannot be opened for any other reason (no space, no permission, locked) is left alone and
// the store lives in memory for the run. Main thread only.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/storage/setting_value.h"
#include "engine/storage/settings_file.h"

namespace engine {

using SettingWriteListener = std::function<void(std::string_view key, const SettingValue& value)>;

class SettingsStore {
public:
    // Opens the store file, creating it and its parent folder when absent.
    explicit SettingsStore(std::filesystem::path path);
    // Commits what is still pending.
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // A key stored with another type reads as the default, as the player-preference stores of
    // game engines do; hasKey() still reports it.
    int getInt(std::string_view key, int def = 0) const;
    float getFloat(std::string_view key, float def = 0) const;
    std::string getString(std::string_view key, std::string_view def = "") const;
    bool hasKey(std::string_view key) const;
    // Every stored value as it reads now.
    const SettingMap& values() const { return values_; }

    // A set replaces the key's value whatever type it had. A float that is not finite cannot be
    // stored: it is refused with an error line and the key keeps its value.
    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);
    void deleteKey(std::string_view key);
    void deleteAll();

    // Writes everything changed since the last commit in one transaction; nothing when nothing
    // changed. When the write fails (disk full, file locked) the changes stay pending for the
    // next commit.
    void commit();
    // Commits at once: the name the SDK's storage calls.
    void flush() { commit(); }
    // Commits, then has the write-ahead log folded into the file soon, off the main thread: until
    // then the latest commits live only in the log, and a lost log would take them along.
    void checkpoint();
    bool dirty() const { return clearAllPending_ || !pending_.empty(); }

    // Called on every set, changed value or not: the trace records each stored write.
    void setWriteListener(SettingWriteListener listener) { writeListener_ = std::move(listener); }

private:
    void open();
    // Opens the file and loads every value; the error when the file cannot serve as the store.
    std::optional<sqlite::SqliteError> tryOpen();
    std::optional<std::filesystem::path> moveAside() const;
    void set(std::string_view key, SettingValue value);
    const SettingValue* find(std::string_view key) const;
    std::string describe(std::string_view what) const;

    std::filesystem::path path_;
    // Empty when no file could be opened: the store then lives in memory only.
    std::optional<SettingsFile> file_;
    SettingMap values_;
    SettingChanges pending_;
    bool clearAllPending_ = false;
    // Only the first of a run of failed commits is logged, not one line per frame.
    bool commitFailing_ = false;
    SettingWriteListener writeListener_;
};

}  // namespace engine
