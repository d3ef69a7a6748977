/*
 * Hooks the HTTP client's request observer to the trace on construction, before any caller can
 * start a request through it.
 */
#include "engine/net/http_service.h"

#include <nlohmann/json.hpp>

#include "engine/base/trace.h"

namespace engine {

Http::Http() {
    client_.setRequestObserver([](std::string_view method, std::string_view url, std::string_view body) {
        trace::record("http", {{"method", method}, {"url", url}, {"body", body}});
    });
}

}  // namespace engine
