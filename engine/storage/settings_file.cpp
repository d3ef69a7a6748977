#include "engine/storage/settings_file.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "engine/base/log.h"

namespace engine {
namespace {

constexpr std::string_view intKind = "int";
constexpr std::string_view floatKind = "float";
constexpr std::string_view stringKind = "string";
// SQLite's own default for folding the write-ahead log back into the file.
constexpr int foldAfterPages = 1000;

// A truncated or overwritten file can still open and answer the first queries; the quick check
// reads every page, which costs little for a store this small. Its findings run to many lines and
// stay with the file kept aside.
void checkWhole(sqlite::Connection& connection) {
    sqlite::Statement check = connection.prepare("PRAGMA quick_check");
    if (!check.step() || check.columnText(0) != "ok") {
        throw sqlite::SqliteError(SQLITE_CORRUPT, "the integrity check found damage");
    }
}

sqlite::Connection openChecked(const std::filesystem::path& path) {
    sqlite::Connection connection(path);
    // WAL: a commit appends whole transactions to the log, so a process killed mid-write leaves the
    // last complete commit. synchronous=NORMAL syncs the log only at checkpoints: nothing committed
    // is lost when the process dies (the system already holds the written log), and a power cut
    // may lose the latest commits but never corrupts the file; FULL would add a disk sync to every
    // frame that changes a setting.
    connection.exec("PRAGMA journal_mode=WAL");
    connection.exec("PRAGMA synchronous=NORMAL");
    checkWhole(connection);
    connection.exec(
        "CREATE TABLE IF NOT EXISTS settings ("
        "key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value NOT NULL) WITHOUT ROWID");
    return connection;
}

void bindValue(sqlite::Statement& statement, const SettingValue& value) {
    if (const int* number = std::get_if<int>(&value)) {
        statement.bind(2, intKind);
        statement.bind(3, std::int64_t{*number});
    } else if (const float* number = std::get_if<float>(&value)) {
        statement.bind(2, floatKind);
        statement.bind(3, double{*number});
    } else {
        statement.bind(2, stringKind);
        statement.bind(3, std::get<std::string>(value));
    }
}

// A row whose number does not fit its kind (written by hand or by another program: this store
// never writes one) reads as absent, with a line, as a value the setter would refuse: a float
// beyond the float range would read as infinity, an integer beyond 32 bits would wrap.
void refuseRow(const std::string& key, const std::string& kind, const std::string& value) {
    log::error("settings: " + key + " holds " + value + ", beyond the range of " + kind + ": read as absent");
}

// Rows of a kind this store never writes are left alone.
void readRow(const sqlite::Statement& row, SettingMap& values) {
    const std::string kind = row.columnText(1);
    if (kind == intKind) {
        const std::int64_t number = row.columnInt(2);
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
            return refuseRow(row.columnText(0), "an int", std::to_string(number));
        values.insert_or_assign(row.columnText(0), static_cast<int>(number));
    } else if (kind == floatKind) {
        const double number = row.columnDouble(2);
        if (!std::isfinite(number) || std::abs(number) > std::numeric_limits<float>::max())
            return refuseRow(row.columnText(0), "a float", row.columnText(2));
        values.insert_or_assign(row.columnText(0), static_cast<float>(number));
    } else if (kind == stringKind) {
        values.insert_or_assign(row.columnText(0), row.columnText(2));
    }
}

}  // namespace

SettingsFile::SettingsFile(const std::filesystem::path& path)
    : connection_(openChecked(path)),
      upsert_(connection_.prepare("INSERT OR REPLACE INTO settings (key, kind, value) VALUES (?1, ?2, ?3)")),
      remove_(connection_.prepare("DELETE FROM settings WHERE key = ?1")),
      clear_(connection_.prepare("DELETE FROM settings")),
      checkpointer_(path) {
    connection_.setWalListener([this](int pages) {
        if (pages >= foldAfterPages) checkpointer_.request();
    });
}

SettingMap SettingsFile::readAll() {
    SettingMap values;
    sqlite::Statement rows = connection_.prepare("SELECT key, kind, value FROM settings");
    while (rows.step()) readRow(rows, values);
    return values;
}

void SettingsFile::write(bool clearAll, const SettingChanges& changes) {
    try {
        // IMMEDIATE takes the write lock first: a locked file fails here, before any work.
        connection_.exec("BEGIN IMMEDIATE");
        if (clearAll) clear_.run();
        for (const auto& [key, change] : changes) {
            sqlite::Statement& statement = change ? upsert_ : remove_;
            statement.bind(1, key);
            if (change) bindValue(statement, *change);
            statement.run();
        }
        connection_.exec("COMMIT");
    } catch (const sqlite::SqliteError&) {
        connection_.rollbackIfActive();
        throw;
    }
}

}  // namespace engine
