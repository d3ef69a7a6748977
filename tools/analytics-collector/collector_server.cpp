/*
 * Runs an HTTP server on its own thread that answers analytics posts with JSON and stores each
 * request beside its reply. start() opens the store, reads the optional app data, registers the
 * routes and binds the port before the thread begins; stop() ends the accept loop and joins it.
 * Every post goes through the handler built by route(), where an injected fault takes over first;
 * otherwise the form field is parsed and passed to the endpoint's own answer. Handlers run on
 * server threads, so the fault they share with injectFault() is guarded by a mutex.
 */
#include "tools/analytics-collector/collector_server.h"

#include <chrono>
#include <fstream>
#include <sstream>

namespace tools::collector {

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// A refusal from login() or adBatch() shows only in this code, since route() sets an HTTP error
// status just for unparsable data and faults.
ordered_json reply(int code, const std::string& msg) {
    return {{"code", code}, {"msg", msg}};
}

std::int64_t nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

AnalyticsCollector::AnalyticsCollector(CollectorOptions options)
    : options_(std::move(options)), rejectAdBatches_(options_.rejectAdBatches) {}

AnalyticsCollector::~AnalyticsCollector() {
    stop();
}

bool AnalyticsCollector::start(const std::string& host, int port, std::string& error) {
    try {
        store_ = std::make_unique<CollectorStore>(options_.database);
    } catch (const std::exception& failure) {
        error = "cannot open the database " + options_.database.string() + ": " + failure.what();
        return false;
    }
    if (!options_.appDataFile.empty()) {
        std::ifstream file(options_.appDataFile);
        std::stringstream text;
        text << file.rdbuf();
        // With exceptions off, bad syntax yields a discarded value, which is not an object, so one
        // test below covers it.
        ordered_json parsed = ordered_json::parse(text.str(), nullptr, false);
        if (!file || !parsed.is_object()) {
            error = "the app-data file " + options_.appDataFile.string() + " is not a readable JSON object";
            return false;
        }
        appData_ = std::move(parsed);
    }

    if (!options_.privacyImages.empty() &&
        !server_.set_mount_point("/file/privacy/kyx/privacyImg", options_.privacyImages.string())) {
        error = "cannot serve the privacy images folder " + options_.privacyImages.string();
        return false;
    }
    route("/as/login/v2", [this](const json& data) { return login(data); });
    route("/ae/glevel", [](const json&) { return reply(0, "ok"); });
    route("/ae/event", [](const json&) { return reply(0, "ok"); });
    route("/ae/ad", [this](const json& data) { return adBatch(data); });

    // Port 0 lets the system pick a free port, which baseUrl() then reports. Both ways of binding
    // give −1 on failure.
    port_ = port == 0 ? server_.bind_to_any_port(host) : (server_.bind_to_port(host, port) ? port : -1);
    if (port_ <= 0) {
        error = "cannot listen on " + host + ":" + std::to_string(port);
        return false;
    }
    host_ = host;
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // A stop() that comes before the accept loop runs would be lost and leave the loop running.
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

void AnalyticsCollector::stop() {
    // Not joinable means never started or already stopped, so the destructor can call this after
    // an explicit stop().
    if (!thread_.joinable()) return;
    server_.stop();
    thread_.join();
}

std::string AnalyticsCollector::baseUrl() const {
    return "http://" + host_ + ":" + std::to_string(port_) + "/";
}

void AnalyticsCollector::route(const std::string& path,
                               const std::function<ordered_json(const json&)>& answer) {
    // path and answer are captured by value because the handler outlives this call.
    server_.Post(path, [this, path, answer](const httplib::Request& request, httplib::Response& response) {
        const std::string data = request.has_param("data") ? request.get_param_value("data") : std::string();
        // Taken before parsing, so even a malformed request uses up one count of the fault.
        if (std::optional<CollectorFault> fault = takeFault()) {
            store_->record({0, nowMs(), path, data, fault->body});
            response.status = fault->status;
            response.set_content(fault->body, "application/json");
            return;
        }
        const json parsed = json::parse(data, nullptr, false);
        ordered_json answered;
        if (!parsed.is_object()) {
            response.status = 400;
            answered = reply(400, "the form field \"data\" must hold a JSON object");
        } else {
            answered = answer(parsed);
        }
        // Without the replace handler, dump() would throw on text that is not valid UTF-8.
        const std::string replyText = answered.dump(-1, ' ', false, json::error_handler_t::replace);
        store_->record({0, nowMs(), path, data, replyText});
        if (options_.printer) options_.printer("POST " + path + " data=" + data + " -> " + replyText);
        response.set_content(replyText, "application/json");
    });
}

void AnalyticsCollector::injectFault(CollectorFault fault) {
    std::lock_guard lock(faultMutex_);
    fault_ = std::move(fault);
}

// A count of 2 serves the next two posts on any route, and the third gets nullopt.
std::optional<CollectorFault> AnalyticsCollector::takeFault() {
    std::lock_guard lock(faultMutex_);
    if (fault_.count <= 0) return std::nullopt;
    --fault_.count;
    return fault_;
}

ordered_json AnalyticsCollector::login(const json& data) {
    const auto uuid = data.find("uuid");
    if (uuid == data.end() || !uuid->is_string() || uuid->get<std::string>().empty()) {
        return reply(400, "login needs a \"uuid\"");
    }
    ordered_json answered = reply(0, "ok");
    answered["data"] = {{"uid", store_->uidFor(uuid->get<std::string>())}};
    if (appData_) answered["app_data"] = *appData_;
    return answered;
}

// ad_data is JSON text inside a JSON string, so it is parsed a second time, only to see that it is
// an array. Malformed batches get 400 even while rejection is on.
ordered_json AnalyticsCollector::adBatch(const json& data) {
    const auto adData = data.find("ad_data");
    if (adData == data.end() || !adData->is_string() ||
        !json::parse(adData->get<std::string>(), nullptr, false).is_array()) {
        return reply(400, "\"ad_data\" must be the JSON text of an array");
    }
    if (rejectAdBatches_) return reply(1, "rejected by the collector");
    return reply(0, "ok");
}

}  // namespace tools::collector
