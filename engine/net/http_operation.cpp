#include "engine/net/http_operation.h"

#include <utility>

namespace engine {

HttpOperation::HttpOperation(HttpCallback onDone) : onDone_(std::move(onDone)) {}

bool HttpOperation::setContinuation(std::function<void()> next) {
    if (done_ || cancelled_) return false;
    continuation_ = std::move(next);
    return true;
}

void HttpOperation::cancel() {
    if (done_ || cancelled_) return;
    cancelled_ = true;
    response_ = HttpResponse{.ok = false, .status = 0, .body = {}, .error = "cancelled"};
    // Dropping the handlers now also frees whatever they hold (they may hold this operation).
    onDone_ = {};
    continuation_ = {};
}

void HttpOperation::complete(HttpResponse response) {
    if (done_ || cancelled_) return;
    response_ = std::move(response);
    done_ = true;
    // Moved out first: the handlers may start new requests, or hold the last reference to this
    // operation, and must not run twice.
    auto onDone = std::move(onDone_);
    auto continuation = std::move(continuation_);
    if (onDone) onDone(response_);
    if (continuation) continuation();
}

}  // namespace engine
