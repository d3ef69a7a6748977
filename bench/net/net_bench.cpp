// What HTTP costs the frame: one poll() with requests open but idle, and a whole request to a
// server on 127.0.0.1, polled the way the frame loop polls.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/net/http_client.h"

namespace {

class LocalServer {
public:
    LocalServer() {
        // Without it the server's reply on a reused connection waits out Nagle against the
        // client's delayed acknowledgement (some 40 ms), which would be measured instead of the client.
        server_.set_tcp_nodelay(true);
        server_.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"code":0})", "application/json");
        });
        server_.Get("/hold", [this](const httplib::Request&, httplib::Response& res) {
            while (!released_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            res.set_content("late", "text/plain");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LocalServer() {
        released_ = true;
        server_.stop();
        thread_.join();
    }
    std::string url(const char* path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    httplib::Server server_;
    int port_ = 0;
    std::atomic<bool> released_{false};
    std::thread thread_;
};

void pollWithOpenRequests(benchmark::State& state) {
    LocalServer server;
    engine::HttpClient client;
    for (int i = 0; i < state.range(0); ++i) client.get(server.url("/hold"));
    for (int i = 0; i < 50; ++i) {
        client.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (auto _ : state) client.poll();
}
BENCHMARK(pollWithOpenRequests)->Arg(0)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);

void getRoundTrip(benchmark::State& state) {
    LocalServer server;
    engine::HttpClient client;
    const std::string url = server.url("/hello");
    for (auto _ : state) {
        const auto operation = client.get(url);
        while (!operation->done()) client.poll();
    }
}
BENCHMARK(getRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
