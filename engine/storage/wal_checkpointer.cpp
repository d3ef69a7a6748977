#include "engine/storage/wal_checkpointer.h"

#include <optional>
#include <utility>

#include "engine/storage/sqlite_connection.h"

namespace engine {

WalCheckpointer::WalCheckpointer(std::filesystem::path path)
    : path_(std::move(path)), thread_([this] { run(); }) {}

WalCheckpointer::~WalCheckpointer() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void WalCheckpointer::request() {
    {
        const std::lock_guard lock(mutex_);
        requested_ = true;
    }
    wake_.notify_one();
}

// A fold that fails loses nothing: the log keeps every commit, the next request tries again and
// the store's own connection folds the log when it closes. So failures stay quiet here, off the
// main thread where the log lines belong.
void WalCheckpointer::run() {
    std::optional<sqlite::Connection> connection;
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return requested_ || stopping_; });
        if (stopping_) return;
        requested_ = false;
        lock.unlock();
        try {
            if (!connection) {
                connection.emplace(path_);
                // A connection learns that the file keeps a write-ahead log on its first read;
                // until then a checkpoint does nothing.
                connection->exec("SELECT count(*) FROM sqlite_schema");
            }
            connection->checkpoint();
        } catch (const sqlite::SqliteError&) {
            connection.reset();
        }
        lock.lock();
    }
}

}  // namespace engine
