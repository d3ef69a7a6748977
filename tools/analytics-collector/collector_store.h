#pragma once
// The collector's SQLite file: every request it received, and the uid it gave each device. The
// texts of a request are bound as statement parameters, never pasted into SQL. Safe to use from
// the server's handler threads.
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "engine/storage/sqlite_connection.h"

namespace tools::collector {

struct CollectedRequest {
    std::int64_t id = 0;
    std::int64_t receivedMs = 0;
    std::string endpoint;  // the request path, e.g. "/ae/glevel"
    std::string data;      // the form field "data" as received
    std::string reply;     // what the collector answered
};

class CollectorStore {
public:
    // Opens or creates the file; throws engine::sqlite::SqliteError when it cannot.
    explicit CollectorStore(const std::filesystem::path& file);

    void record(const CollectedRequest& request);
    // The uid of a device: the one it was given before, or the next free one from 1001 on.
    std::int64_t uidFor(const std::string& uuid);
    // Every stored request, oldest first.
    std::vector<CollectedRequest> requests();

private:
    std::mutex mutex_;
    engine::sqlite::Connection db_;
};

}  // namespace tools::collector
