#include "engine/storage/settings_store.h"

#include <cmath>
#include <utility>

#include "engine/base/log.h"

namespace engine {
namespace fs = std::filesystem;

SettingsStore::SettingsStore(fs::path path) : path_(std::move(path)) {
    open();
}

SettingsStore::~SettingsStore() {
    commit();
}

void SettingsStore::open() {
    std::error_code ignored;  // a folder that cannot be made shows up as a failed open
    fs::create_directories(path_.parent_path(), ignored);

    const std::optional<sqlite::SqliteError> failure = tryOpen();
    if (!failure) return;
    const std::string reason = failure->what();
    // A full disk, a missing permission, a read-only folder or a lock held by another process say
    // nothing about the file: it stays where it is, whole, for the next start.
    if (!failure->isCorruption() || !fs::exists(path_, ignored)) {
        log::error(describe("cannot be opened (" + reason +
                            "); settings are kept in memory only and the file is left as it is"));
        return;
    }
    const std::optional<fs::path> aside = moveAside();
    if (!aside) {
        log::error(describe("is unreadable (" + reason +
                            ") and cannot be moved aside; settings are kept in "
                            "memory only"));
        return;
    }
    log::error(describe("is unreadable (" + reason + "); kept aside as " + aside->string() +
                        ", starting a fresh store"));
    if (const auto again = tryOpen()) {
        log::error(describe("cannot be created (" + std::string(again->what()) +
                            "); settings are kept in memory only"));
    }
}

std::optional<sqlite::SqliteError> SettingsStore::tryOpen() {
    try {
        file_.emplace(path_);
        values_ = file_->readAll();
        return std::nullopt;
    } catch (const sqlite::SqliteError& error) {
        file_.reset();
        values_.clear();
        return error;
    }
}

// The write-ahead log and a rollback journal go along with the file: left in place, SQLite would
// replay them into the fresh store. The shared-memory index is rebuilt from the log and is dropped.
std::optional<fs::path> SettingsStore::moveAside() const {
    std::error_code error;
    fs::path aside;
    for (int n = 1;; ++n) {
        aside = path_.string() + ".corrupt-" + std::to_string(n);
        if (!fs::exists(aside, error)) break;
    }
    fs::rename(path_, aside, error);
    if (error) return std::nullopt;
    for (const char* companion : {"-wal", "-journal"}) {
        const fs::path from = path_.string() + companion;
        if (!fs::exists(from, error)) continue;
        fs::rename(from, aside.string() + companion, error);
        if (error) fs::remove(from, error);
    }
    fs::remove(path_.string() + "-shm", error);
    return aside;
}

std::string SettingsStore::describe(std::string_view what) const {
    return "settings store " + path_.string() + " " + std::string(what);
}

const SettingValue* SettingsStore::find(std::string_view key) const {
    const auto found = values_.find(key);
    return found != values_.end() ? &found->second : nullptr;
}

int SettingsStore::getInt(std::string_view key, int def) const {
    const SettingValue* value = find(key);
    const int* number = value != nullptr ? std::get_if<int>(value) : nullptr;
    return number != nullptr ? *number : def;
}

float SettingsStore::getFloat(std::string_view key, float def) const {
    const SettingValue* value = find(key);
    const float* number = value != nullptr ? std::get_if<float>(value) : nullptr;
    return number != nullptr ? *number : def;
}

std::string SettingsStore::getString(std::string_view key, std::string_view def) const {
    const SettingValue* value = find(key);
    const std::string* text = value != nullptr ? std::get_if<std::string>(value) : nullptr;
    return text != nullptr ? *text : std::string(def);
}

bool SettingsStore::hasKey(std::string_view key) const {
    return find(key) != nullptr;
}

void SettingsStore::setInt(std::string_view key, int value) {
    set(key, value);
}

// SQLite stores NaN as NULL, which the table refuses: taken in, one such value would fail every
// later commit, and the other changes with it.
void SettingsStore::setFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        log::error(describe("refuses " + std::string(key) + " = " + std::to_string(value) +
                            ": not a finite number"));
        return;
    }
    set(key, value);
}

void SettingsStore::setString(std::string_view key, std::string_view value) {
    set(key, std::string(value));
}

// Writing the value a key already holds changes nothing on disk: the profile saves every field
// at once, and an unchanged save should not cost a transaction.
void SettingsStore::set(std::string_view key, SettingValue value) {
    const auto found = values_.find(key);
    if (found == values_.end()) {
        values_.emplace(key, value);
        pending_.insert_or_assign(std::string(key), value);
    } else if (found->second != value) {
        found->second = value;
        pending_.insert_or_assign(std::string(key), value);
    }
    if (writeListener_) writeListener_(key, value);
}

void SettingsStore::deleteKey(std::string_view key) {
    const auto found = values_.find(key);
    if (found == values_.end()) return;
    values_.erase(found);
    pending_.insert_or_assign(std::string(key), std::nullopt);
}

void SettingsStore::deleteAll() {
    values_.clear();
    pending_.clear();
    clearAllPending_ = true;
}

void SettingsStore::commit() {
    if (!dirty() || !file_) return;
    try {
        file_->write(clearAllPending_, pending_);
    } catch (const sqlite::SqliteError& error) {
        if (!commitFailing_) {
            log::error(describe("could not commit (" + std::string(error.what()) +
                                "); the changes stay pending for the next commit"));
        }
        commitFailing_ = true;
        return;
    }
    pending_.clear();
    clearAllPending_ = false;
    if (commitFailing_) log::info(describe("commits again"));
    commitFailing_ = false;
}

void SettingsStore::checkpoint() {
    commit();
    if (file_) file_->requestCheckpoint();
}

}  // namespace engine
