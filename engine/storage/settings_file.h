#pragma once
// The settings store's SQLite file: its pragmas, its one table and the statements that read and
// write it. Every failure throws sqlite::SqliteError.
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "engine/storage/setting_value.h"
#include "engine/storage/sqlite_connection.h"
#include "engine/storage/wal_checkpointer.h"

namespace engine {

using SettingMap = std::map<std::string, SettingValue, std::less<>>;
// A value to write, or nothing for a key to delete.
using SettingChanges = std::map<std::string, std::optional<SettingValue>, std::less<>>;

class SettingsFile {
public:
    // Opens or creates the file and checks that it is a whole database.
    explicit SettingsFile(const std::filesystem::path& path);
    // The log-folding thread holds on to this object.
    SettingsFile(const SettingsFile&) = delete;
    SettingsFile& operator=(const SettingsFile&) = delete;

    SettingMap readAll();
    // One transaction: every row removed first when clearAll is set, then each change applied.
    // On failure nothing of it is written.
    void write(bool clearAll, const SettingChanges& changes);
    void requestCheckpoint() { checkpointer_.request(); }

private:
    sqlite::Connection connection_;
    sqlite::Statement upsert_;
    sqlite::Statement remove_;
    sqlite::Statement clear_;
    // Destroyed first: its thread stops before the store's connection closes.
    WalCheckpointer checkpointer_;
};

}  // namespace engine
