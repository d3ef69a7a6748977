#pragma once
// HTTP requests on the libcurl multi interface. Nothing blocks: requests make progress and
// complete only inside poll(), which the engine loop calls once per frame on the main thread, so
// completion callbacks and awaiting routines always run there. TLS peers are always verified.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/net/form_encoding.h"
#include "engine/net/http_operation.h"

namespace engine {

// A reply larger than its cap fails with the error "reply larger than N bytes" and keeps no body:
// a misbehaving server cannot take the game's memory.
inline constexpr std::size_t kMaxReplyBytes = std::size_t{1} << 20;
inline constexpr std::size_t kMaxImageBytes = std::size_t{8} << 20;

struct HttpTimeouts {
    std::chrono::milliseconds connect{10'000};
    std::chrono::milliseconds total{30'000};
};

// Sees every request as it is sent (the trace writes one record per request). The body is the
// encoded form of a POST, empty for a GET.
using HttpRequestObserver =
    std::function<void(std::string_view method, std::string_view url, std::string_view body)>;

// Requests are numbered from 1 in the order they are started. A recording keeps each reply with
// its number; a replay hands the recorded replies back instead of the network, so a run's HTTP
// outcomes repeat exactly, down to the poll that delivers them.
using HttpCompletionObserver = std::function<void(uint64_t request, const HttpResponse& response)>;
using HttpReplayFeed = std::function<std::vector<std::pair<uint64_t, HttpResponse>>()>;

class HttpClient {
public:
    HttpClient();
    // Cancels every request still open; no callback runs.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    std::shared_ptr<HttpOperation> get(std::string_view url, HttpCallback onDone = {},
                                       HttpTimeouts timeouts = {});
    std::shared_ptr<HttpOperation> postForm(std::string_view url, const FormFields& fields,
                                            HttpCallback onDone = {}, HttpTimeouts timeouts = {});
    // A GET whose body is the image file's bytes; decoding them is the caller's business.
    std::shared_ptr<HttpOperation> downloadImage(std::string_view url, HttpCallback onDone = {},
                                                 HttpTimeouts timeouts = {});

    // Advances every transfer and completes the finished ones, running their callbacks. A callback
    // may start or cancel requests; requests it starts make progress from the next poll on.
    void poll();

    // Requests started and neither completed nor cancelled yet.
    std::size_t openRequests() const;

    void setRequestObserver(HttpRequestObserver observer);
    // Sees each reply as it is delivered, before its callback runs.
    void setCompletionObserver(HttpCompletionObserver observer);
    // From now on requests never reach the network: each poll() delivers the replies the feed
    // says are due, to the requests with those numbers.
    void replayFrom(HttpReplayFeed feed);

private:
    struct State;
    std::shared_ptr<HttpOperation> start(std::string_view method, std::string_view url, std::string body,
                                         HttpCallback onDone, HttpTimeouts timeouts,
                                         std::size_t maxReplyBytes);

    std::unique_ptr<State> state_;
};

}  // namespace engine
