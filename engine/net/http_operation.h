#pragma once
// One HTTP request and its outcome. The client completes an operation inside its poll(), on the
// main thread; whoever waits on it learns of the end through the completion callback given with
// the request, or through a continuation (the hook a routine uses to await it).
#include <functional>
#include <string>

namespace engine {

struct HttpResponse {
    bool ok = false;    // the transport succeeded and the status is 2xx
    long status = 0;    // 0 when no reply arrived
    std::string body;   // the reply's bytes, untouched
    std::string error;  // the transport's error text, or "HTTP <status>"; empty when ok
};

using HttpCallback = std::function<void(const HttpResponse&)>;

class HttpOperation {
public:
    explicit HttpOperation(HttpCallback onDone = {});

    bool done() const { return done_; }
    bool cancelled() const { return cancelled_; }
    // The outcome once done(); a cancelled operation reads as failed with the error "cancelled".
    const HttpResponse& response() const { return response_; }

    // Runs once, right after the completion callback. When the operation is already done or
    // cancelled nothing will ever run it: it is not kept and the answer is false, which tells an
    // awaiter not to suspend.
    bool setContinuation(std::function<void()> next);

    // Neither the callback nor the continuation will run. A routine suspended on a cancelled
    // operation is never resumed: cancelling is for owners that are going away.
    void cancel();

private:
    friend class HttpClient;
    void complete(HttpResponse response);

    HttpCallback onDone_;
    std::function<void()> continuation_;
    HttpResponse response_;
    bool done_ = false;
    bool cancelled_ = false;
};

}  // namespace engine
