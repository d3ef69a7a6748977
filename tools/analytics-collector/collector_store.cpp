/*
 * Persists received requests and per-device numbers in two SQLite tables. The constructor creates
 * them when absent, so an existing file keeps its rows and uids from run to run. The three methods
 * share one connection and hold the same mutex from first statement to last, so handler threads
 * take turns on it.
 */
#include "tools/analytics-collector/collector_store.h"

namespace tools::collector {

CollectorStore::CollectorStore(const std::filesystem::path& file) : db_(file) {
    db_.exec("PRAGMA journal_mode=WAL");
    db_.exec(
        "CREATE TABLE IF NOT EXISTS requests ("
        " id INTEGER PRIMARY KEY, received_ms INTEGER NOT NULL, endpoint TEXT NOT NULL,"
        " data TEXT NOT NULL, reply TEXT NOT NULL)");
    db_.exec("CREATE TABLE IF NOT EXISTS devices (uuid TEXT PRIMARY KEY, uid INTEGER NOT NULL UNIQUE)");
}

// The id in the passed request is ignored; SQLite numbers the row.
void CollectorStore::record(const CollectedRequest& request) {
    const std::lock_guard lock(mutex_);
    auto insert =
        db_.prepare("INSERT INTO requests (received_ms, endpoint, data, reply) VALUES (?1, ?2, ?3, ?4)");
    insert.bind(1, request.receivedMs);
    insert.bind(2, request.endpoint);
    insert.bind(3, request.data);
    insert.bind(4, request.reply);
    insert.run();
}

std::int64_t CollectorStore::uidFor(const std::string& uuid) {
    const std::lock_guard lock(mutex_);
    auto known = db_.prepare("SELECT uid FROM devices WHERE uuid = ?1");
    known.bind(1, uuid);
    if (known.step()) return known.columnInt(0);
    // MAX is NULL on an empty table, so the first device gets 1001; after 1007 comes 1008. Holding
    // the lock since the SELECT keeps two first logins of one uuid from both inserting.
    auto insert = db_.prepare(
        "INSERT INTO devices (uuid, uid) VALUES (?1, (SELECT COALESCE(MAX(uid), 1000) + 1 FROM devices)) "
        "RETURNING uid");
    insert.bind(1, uuid);
    insert.step();
    const std::int64_t uid = insert.columnInt(0);
    insert.reset();
    return uid;
}

std::vector<CollectedRequest> CollectorStore::requests() {
    const std::lock_guard lock(mutex_);
    auto select = db_.prepare("SELECT id, received_ms, endpoint, data, reply FROM requests ORDER BY id");
    std::vector<CollectedRequest> rows;
    while (select.step()) {
        rows.push_back({select.columnInt(0), select.columnInt(1), select.columnText(2), select.columnText(3),
                        select.columnText(4)});
    }
    return rows;
}

}  // namespace tools::collector
