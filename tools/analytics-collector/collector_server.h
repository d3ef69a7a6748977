#pragma once
// The development analytics collector: answers the analytics protocol the way the maker's server
// does, so the SDK can be run and tested against a real peer.
//
//   POST /as/login/v2  {"code": 0, "msg": "ok", "data": {"uid": <per device>}, "app_data": {...}}
//                      ("app_data" only when an app-data file was given)
//   POST /ae/glevel, /ae/event, /ae/ad   {"code": 0, "msg": "ok"}
//   with rejectAdBatches, /ae/ad answers {"code": 1, "msg": "rejected by the collector"}
//
// Every request body is one form field "data" holding a JSON object; anything else is answered
// {"code": 400, ...} with HTTP status 400. Every request is stored, and printed through the
// printer when one is given. A fault makes the collector misbehave on purpose, for fault tests.
//
// With a privacy-images folder it also serves the privacy agreement's page images as the image
// server does: GET /file/privacy/kyx/privacyImg/<name>.png (the build draws them into
// <build>/privacy-images). Nothing outside that folder is reachable.
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "tools/analytics-collector/collector_store.h"

namespace tools::collector {

struct CollectorOptions {
    std::filesystem::path database;
    // A JSON object handed to every login as "app_data"; empty: no "app_data".
    std::filesystem::path appDataFile;
    bool rejectAdBatches = false;
    std::function<void(const std::string& line)> printer;
    // Folder of the privacy agreement's page images; empty: none are served.
    std::filesystem::path privacyImages = {};
};

// The next `count` requests, whatever their endpoint, are answered with this status and body
// (stored as answered).
struct CollectorFault {
    int count = 0;
    int status = 500;
    std::string body;
};

class AnalyticsCollector {
public:
    explicit AnalyticsCollector(CollectorOptions options);
    ~AnalyticsCollector();
    AnalyticsCollector(const AnalyticsCollector&) = delete;
    AnalyticsCollector& operator=(const AnalyticsCollector&) = delete;

    // Opens the database, reads the app-data file and serves on host:port (0: a free port) from a
    // background thread. False, with the reason in error, when any of it fails.
    bool start(const std::string& host, int port, std::string& error);
    void stop();
    int port() const { return port_; }
    // "http://127.0.0.1:<port>/": the base URL the SDK is pointed at.
    std::string baseUrl() const;

    void setRejectAdBatches(bool reject) { rejectAdBatches_ = reject; }
    void injectFault(CollectorFault fault);
    std::vector<CollectedRequest> requests() {
        return store_ ? store_->requests() : std::vector<CollectedRequest>{};
    }

private:
    void route(const std::string& path,
               const std::function<nlohmann::ordered_json(const nlohmann::json&)>& answer);
    std::optional<CollectorFault> takeFault();
    nlohmann::ordered_json login(const nlohmann::json& data);
    nlohmann::ordered_json adBatch(const nlohmann::json& data);

    CollectorOptions options_;
    std::optional<nlohmann::ordered_json> appData_;
    std::unique_ptr<CollectorStore> store_;
    std::atomic<bool> rejectAdBatches_;
    std::mutex faultMutex_;
    CollectorFault fault_;
    httplib::Server server_;
    std::thread thread_;
    std::string host_;
    int port_ = 0;
};

}  // namespace tools::collector
