/*
 * Lets the storage tests examine a store's files without going through SettingsStore. Rows and the
 * integrity verdict come from an SQLite connection opened for a single call, while commits in the
 * write-ahead log are counted from its raw bytes. The SQLite helpers throw when the file cannot be
 * opened; the raw readers answer 0 or an empty string instead. Forked children and temporary
 * folders keep each test's processes and files apart.
 */
#include "storage_test_support.h"

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace engine::test {
namespace fs = std::filesystem;
namespace {

struct Db {
    explicit Db(const fs::path& file) {
        // Without SQLITE_OPEN_CREATE a missing file is an error, rather than a new empty database
        // that would look like a store without rows.
        if (sqlite3_open_v2(file.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            // SQLite usually hands out a handle even when opening fails, and the destructor does
            // not run for an object whose constructor throws, so it is closed here.
            sqlite3_close(handle);
            throw std::runtime_error("cannot open " + file.string());
        }
    }
    ~Db() { sqlite3_close(handle); }
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;
    sqlite3* handle = nullptr;
};

std::uint32_t bigEndian(const unsigned char* bytes) {
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 | std::uint32_t{bytes[2]} << 8 |
           std::uint32_t{bytes[3]};
}

}  // namespace

TempFolder::TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "altrix-storage-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and pattern
    // holds the real name afterwards.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::map<std::string, std::string> readRows(const fs::path& file) {
    Db db(file);
    sqlite3_stmt* rows = nullptr;
    std::map<std::string, std::string> result;
    if (sqlite3_prepare_v2(db.handle, "SELECT key, value FROM settings", -1, &rows, nullptr) != SQLITE_OK) {
        // A database without a settings table yields an empty map.
        return result;
    }
    while (sqlite3_step(rows) == SQLITE_ROW) {
        result[reinterpret_cast<const char*>(sqlite3_column_text(rows, 0))] =
            reinterpret_cast<const char*>(sqlite3_column_text(rows, 1));
    }
    sqlite3_finalize(rows);
    return result;
}

std::string integrityVerdict(const fs::path& file) {
    Db db(file);
    sqlite3_stmt* check = nullptr;
    sqlite3_prepare_v2(db.handle, "PRAGMA integrity_check", -1, &check, nullptr);
    std::string verdict = "no answer";
    if (sqlite3_step(check) == SQLITE_ROW)
        verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    sqlite3_finalize(check);
    return verdict;
}

int walCommits(const fs::path& file) {
    std::ifstream wal(file.string() + "-wal", std::ios::binary);
    std::array<unsigned char, 32> header{};
    if (!wal.read(reinterpret_cast<char*>(header.data()), header.size())) return 0;
    // The log's 32-byte header keeps the page size at offset 8 and the two salts at offsets 16 and
    // 20.
    const std::uint32_t pageSize = bigEndian(&header[8]);
    const std::uint32_t salt1 = bigEndian(&header[16]);
    const std::uint32_t salt2 = bigEndian(&header[20]);
    int commits = 0;
    std::array<unsigned char, 24> frame{};
    while (wal.read(reinterpret_cast<char*>(frame.data()), frame.size())) {
        // Frames left over from before the log last restarted carry the old salts.
        if (bigEndian(&frame[8]) != salt1 || bigEndian(&frame[12]) != salt2) break;
        // Bytes 4 to 7 of a frame header are zero except in the last frame of a transaction, where
        // they hold the database size in pages. Three frames with 0, 0 and 9 there count as one
        // commit.
        if (bigEndian(&frame[4]) != 0) ++commits;
        wal.seekg(pageSize, std::ios::cur);
    }
    return commits;
}

int runChild(const std::function<int()>& body) {
    const pid_t child = fork();
    if (child == 0) _exit(body());
    int status = 0;
    waitpid(child, &status, 0);
    // An exit status keeps only eight bits, so body should return 0 to 255. A child killed by
    // SIGKILL gives -9.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace engine::test
