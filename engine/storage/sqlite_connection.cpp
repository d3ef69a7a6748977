/*
 * Wraps SQLite's C calls so that handles are freed by their owners and error codes become
 * exceptions. A Connection prepares Statements, which borrow its raw handle for error messages.
 * The caller binds, steps and reads columns, then resets before binding again. Checked codes go
 * through fail, except in step, which must copy the message before its own reset.
 */
#include "engine/storage/sqlite_connection.h"

#include <sqlite3.h>

#include <utility>

namespace engine::sqlite {
namespace {

[[noreturn]] void fail(sqlite3* db, int code) {
    const std::string detail = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    throw SqliteError(code, detail);
}

void check(sqlite3* db, int code) {
    if (code != SQLITE_OK) fail(db, code);
}

}  // namespace

// Extended codes keep the primary code in the low byte: SQLITE_BUSY_SNAPSHOT, 517, masks to 5,
// which is SQLITE_BUSY.
bool SqliteError::isBusy() const {
    const int primary = code_ & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

bool SqliteError::isCorruption() const {
    const int primary = code_ & 0xff;
    // The short read is matched by its full code, since its primary code, SQLITE_IOERR, also
    // covers plain I/O failures.
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || code_ == SQLITE_IOERR_SHORT_READ;
}

void Statement::Finalize::operator()(sqlite3_stmt* stmt) const {
    sqlite3_finalize(stmt);
}

void Statement::bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the view may end before the statement runs.
    check(db_, sqlite3_bind_text(stmt_.get(), index, text.data(), static_cast<int>(text.size()),
                                 SQLITE_TRANSIENT));
}

void Statement::bind(int index, std::int64_t number) {
    check(db_, sqlite3_bind_int64(stmt_.get(), index, number));
}

void Statement::bind(int index, double number) {
    check(db_, sqlite3_bind_double(stmt_.get(), index, number));
}

bool Statement::step() {
    const int code = sqlite3_step(stmt_.get());
    if (code == SQLITE_ROW) return true;
    if (code == SQLITE_DONE) return false;
    // The error code and message belong to the connection only until the statement is reset.
    const SqliteError error(sqlite3_extended_errcode(db_), sqlite3_errmsg(db_));
    sqlite3_reset(stmt_.get());
    throw error;
}

void Statement::run() {
    while (step()) {
    }
    reset();
}

void Statement::reset() {
    sqlite3_reset(stmt_.get());
    // A reset alone keeps the bindings; once cleared, a parameter left unbound is NULL instead of
    // the previous run's value.
    sqlite3_clear_bindings(stmt_.get());
}

int Statement::columnType(int column) const {
    return sqlite3_column_type(stmt_.get(), column);
}

std::int64_t Statement::columnInt(int column) const {
    return sqlite3_column_int64(stmt_.get(), column);
}

double Statement::columnDouble(int column) const {
    return sqlite3_column_double(stmt_.get(), column);
}

std::string Statement::columnText(int column) const {
    // The text is fetched before its size because the fetch may convert the value, and the byte
    // count must describe the converted text. NULL gives an empty string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_.get(), column));
    const int size = sqlite3_column_bytes(stmt_.get(), column);
    return text != nullptr ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

void Connection::Close::operator()(sqlite3* db) const {
    // The v2 close is deferred while statements remain, so a Statement destroyed after its
    // Connection can still be finalized.
    sqlite3_close_v2(db);
}

Connection::Connection(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    const int code = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Even a failed open hands back a handle that carries the message; it must still be closed.
    db_.reset(db);
    if (code != SQLITE_OK) fail(db, code);
    sqlite3_extended_result_codes(db, 1);
}

void Connection::exec(const char* sql) {
    check(db_.get(), sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr));
}

Statement Connection::prepare(std::string_view sql) {
    sqlite3_stmt* stmt = nullptr;
    const int code = sqlite3_prepare_v3(db_.get(), sql.data(), static_cast<int>(sql.size()),
                                        SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (code != SQLITE_OK) {
        sqlite3_finalize(stmt);
        fail(db_.get(), code);
    }
    return Statement(db_.get(), stmt);
}

void Connection::rollbackIfActive() {
    // Autocommit is off only inside a transaction. Some errors make SQLite roll back by itself,
    // and another ROLLBACK would then fail.
    if (sqlite3_get_autocommit(db_.get()) == 0)
        sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Connection::setWalListener(std::function<void(int pages)> listener) {
    walListener_ = std::make_unique<std::function<void(int)>>(std::move(listener));
    sqlite3_wal_hook(
        db_.get(),
        [](void* hook, sqlite3*, const char*, int pages) {
            (*static_cast<std::function<void(int)>*>(hook))(pages);
            // Any other code would surface as an error from the statement that committed.
            return SQLITE_OK;
        },
        walListener_.get());
}

void Connection::checkpoint() {
    check(db_.get(),
          sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr));
}

}  // namespace engine::sqlite
