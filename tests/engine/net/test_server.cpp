/*
 * Runs an httplib server on a free loopback port, with its listen loop in a background thread.
 * Handlers run on the server's threads while a test reads from its own, so the counters, the last
 * form and the release flag share one mutex. Construction returns once the server is running;
 * destruction releases held handlers, stops the server and then joins.
 */
#include "test_server.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "engine/net/http_client.h"

namespace engine::test {

TestServer::TestServer() {
    server_.set_logger([this](const httplib::Request&, const httplib::Response&) {
        std::lock_guard lock(mutex_);
        ++served_;
    });
    server_.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("hello from the test server", "text/plain");
    });
    server_.Post("/form", [this](const httplib::Request& req, httplib::Response& res) {
        {
            std::lock_guard lock(mutex_);
            lastForm_ = {req.get_header_value("Content-Type"), req.body, req.params};
        }
        res.set_content("{\"code\":0}", "application/json");
    });
    server_.Get("/image.png", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(imageBytes(), "image/png");
    });
    // Replies one byte over the client's cap, with and without a Content-Length.
    server_.Get("/too-large", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(kMaxReplyBytes + 1, 'x'), "text/plain");
    });
    server_.Get("/too-large-chunked", [](const httplib::Request&, httplib::Response& res) {
        // Called repeatedly with the bytes sent so far. It ends at the first multiple of 65536
        // above the cap, so the reply overshoots by 1 to 65536 bytes.
        res.set_chunked_content_provider("text/plain", [](std::size_t offset, httplib::DataSink& sink) {
            if (offset > kMaxReplyBytes) {
                sink.done();
                return true;
            }
            const std::string chunk(64 * 1024, 'x');
            return sink.write(chunk.data(), chunk.size());
        });
    });
    server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
        std::unique_lock lock(mutex_);
        ++slowWaiting_;
        // The wait gives up the mutex, so slowWaiting() and releaseSlow() can run meanwhile.
        // released_ is never reset: after one release, later requests here reply at once.
        slowReleased_.wait_for(lock, std::chrono::seconds(5), [this] { return released_; });
        --slowWaiting_;
        res.set_content("late", "text/plain");
    });
    // Binding before the thread starts means port_ is final before another thread exists.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TestServer::~TestServer() {
    // Must come first: a handler still waiting could hold up the join for up to five seconds.
    releaseSlow();
    server_.stop();
    thread_.join();
}

std::string TestServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::string TestServer::imageBytes() {
    std::string bytes;
    // 64 rounds of 256 values make 16384 bytes.
    for (int round = 0; round < 64; ++round)
        for (int value = 0; value < 256; ++value) bytes.push_back(static_cast<char>(value));
    return bytes;
}

int TestServer::requestsServed() const {
    std::lock_guard lock(mutex_);
    return served_;
}

int TestServer::slowWaiting() const {
    std::lock_guard lock(mutex_);
    return slowWaiting_;
}

ReceivedForm TestServer::lastForm() const {
    std::lock_guard lock(mutex_);
    return lastForm_;
}

void TestServer::releaseSlow() {
    {
        // Setting the flag under the lock keeps a handler from missing the wake-up between its
        // check and its sleep.
        std::lock_guard lock(mutex_);
        released_ = true;
    }
    slowReleased_.notify_all();
}

int closedPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port is still zero here, so the system picks a free one, which getsockname reads back.
    bind(fd, reinterpret_cast<sockaddr*>(&address), length);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

}  // namespace engine::test
