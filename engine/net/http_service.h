#pragma once
// The scene's HTTP client as an engine system: polled once per frame, before the per-frame
// hooks, so completion callbacks and awaiting routines continue on the main thread. Every
// request is recorded in the trace.
#include "engine/net/http_client.h"
#include "engine/scene/system.h"

namespace engine {

class Http : public System {
public:
    Http();
    HttpClient& client() { return client_; }
    void input(Scene&) override { client_.poll(); }

private:
    HttpClient client_;
};

}  // namespace engine
