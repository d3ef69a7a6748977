#pragma once
// A real HTTP server on 127.0.0.1 (a free port) answering in a background thread, with the
// routes the client tests need. What it received is kept for the tests to read.
#include <httplib.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace engine::test {

struct ReceivedForm {
    std::string contentType;
    std::string rawBody;
    httplib::Params fields;
};

class TestServer {
public:
    TestServer();
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    std::string url(const std::string& path) const;
    // Bytes served at "/image.png": every byte value, NUL included, many times.
    static std::string imageBytes();

    int requestsServed() const;
    ReceivedForm lastForm() const;
    // Handlers of "/slow" that hold their reply until released (or for five seconds).
    int slowWaiting() const;
    void releaseSlow();

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable slowReleased_;
    bool released_ = false;
    int served_ = 0;
    int slowWaiting_ = 0;
    ReceivedForm lastForm_;
};

// A port on 127.0.0.1 that nothing listens on.
int closedPort();

}  // namespace engine::test
