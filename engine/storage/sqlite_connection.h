#pragma once
// A thin owner of one SQLite connection and its prepared statements. Failures throw SqliteError
// so that a sequence of steps reads straight; the settings store catches them at its edges.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine::sqlite {

class SqliteError : public std::runtime_error {
public:
    SqliteError(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
    int code() const { return code_; }
    // Another connection holds the lock: the file itself is fine.
    bool isBusy() const;
    // The file's content is damaged or is no database. Every other failure (no space, no
    // permission, a read-only folder, a lock, an I/O error) says nothing against the file.
    bool isCorruption() const;

private:
    int code_;
};

class Statement {
public:
    Statement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}

    // Parameters are numbered from 1, as in the SQL text (?1, ?2, ...).
    void bind(int index, std::string_view text);
    void bind(int index, std::int64_t number);
    void bind(int index, double number);

    // Steps once; true while a row is available.
    bool step();
    // Runs a statement that returns no rows, then makes it ready to run again.
    void run();
    void reset();

    int columnType(int column) const;
    std::int64_t columnInt(int column) const;
    double columnDouble(int column) const;
    std::string columnText(int column) const;

private:
    struct Finalize {
        void operator()(sqlite3_stmt* stmt) const;
    };
    sqlite3* db_;
    std::unique_ptr<sqlite3_stmt, Finalize> stmt_;
};

class Connection {
public:
    // Opens (creating if absent) the database file for reading and writing.
    explicit Connection(const std::filesystem::path& file);

    // Runs SQL text without parameters (pragmas, transaction control, schema).
    void exec(const char* sql);
    Statement prepare(std::string_view sql);
    // Ends an open transaction without its changes; nothing when none is open.
    void rollbackIfActive();

    // Called after each commit with the number of pages in the write-ahead log. It takes the place
    // of SQLite's automatic checkpoint, which would fold the log back on the committing thread.
    void setWalListener(std::function<void(int pages)> listener);
    // Folds what it can of the write-ahead log back into the file without waiting for anyone.
    void checkpoint();

private:
    struct Close {
        void operator()(sqlite3* db) const;
    };
    // On the heap: SQLite keeps its address while the connection may move.
    std::unique_ptr<std::function<void(int)>> walListener_;
    std::unique_ptr<sqlite3, Close> db_;
};

}  // namespace engine::sqlite
