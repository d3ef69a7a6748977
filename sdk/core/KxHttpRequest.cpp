/*
 * Sends GET and form POST requests as routines and turns each outcome into a log line and a
 * callback. The entry points at the end build the routine and start it on the facade, or answer
 * with a failure at once when the facade cannot run it. The routine finds the HTTP client, waits
 * for the operation and passes its response on. Refusals made before any request is sent go
 * through the same reporting as real responses, so callers handle one kind of failure.
 */
#include "sdk/core/KxHttpRequest.h"

#include <chrono>
#include <memory>

#include "engine/anim/routines.h"
#include "engine/net/http_service.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "sdk/core/KxUtils.h"

namespace {

constexpr engine::HttpTimeouts requestTimeouts{std::chrono::seconds(10), std::chrono::seconds(30)};

// Null when no scene is current or the scene has no HTTP service; both request routines test for
// that.
engine::HttpClient* runningClient() {
    engine::Scene* scene = engine::Scene::current();
    engine::Http* http = scene != nullptr ? scene->service<engine::Http>() : nullptr;
    return http != nullptr ? &http->client() : nullptr;
}

// Relies on a fresh response not being ok, so that answer() takes its failure branch.
engine::HttpResponse failure(std::string error) {
    engine::HttpResponse response;
    response.error = std::move(error);
    return response;
}

// Logs before calling back. An empty callback is skipped, so a caller may set just one of the two.
void answer(const char* name, const std::string& url, const engine::HttpResponse& response,
            const HttpRequestCallBack& callBack) {
    if (response.ok) {
        KxUtils::showLog(std::string(name) + " success result:" + response.body, KxLogType::Info);
        if (callBack.onSuccess) callBack.onSuccess(response.body);
    } else {
        KxUtils::showLog(std::string(name) + " #url=" + url + " #erro:" + response.error, KxLogType::Error);
        if (callBack.onFail) callBack.onFail(response.error);
    }
}

const char* const noHttpService = "no HTTP service in this run";

}  // namespace

// The parameters are taken by value because the routine's frame must keep them across the
// co_await.
engine::Routine KxHttpRequest::GetRequest(std::string url, HttpRequestCallBack callBack) {
    KxUtils::showLog("GetRequest #url=" + url, KxLogType::Info);
    engine::HttpClient* client = runningClient();
    if (client == nullptr) {
        answer("GetRequest", url, failure(noHttpService), callBack);
        co_return;
    }
    const std::shared_ptr<engine::HttpOperation> request = client->get(url, {}, requestTimeouts);
    co_await request;
    answer("GetRequest", url, request->response(), callBack);
}

engine::Routine KxHttpRequest::PostRequest(std::string url, engine::FormFields form,
                                           HttpRequestCallBack callBack) {
    engine::HttpClient* client = runningClient();
    if (client == nullptr) {
        answer("PostRequest", url, failure(noHttpService), callBack);
        co_return;
    }
    const std::shared_ptr<engine::HttpOperation> request = client->postForm(url, form, {}, requestTimeouts);
    co_await request;
    answer("PostRequest", url, request->response(), callBack);
}

// --- the facade's entry points ------------------------------------------------------------------

namespace {

// The routine runs on the facade's component, which needs an active node: without one (no launch
// yet, or closed-ad mode, whose facade has no node) the caller hears so at once.
void startOnFacade(engine::Routine routine, const char* name, const std::string& url,
                   const HttpRequestCallBack& callBack) {
    // The instance test has to come before node(), which dereferences it.
    if (!KxUtils::openAd || !KxUtils::instance || !KxUtils::instance->node().activeInHierarchy()) {
        answer(name, url, failure("SDK facade is not running"), callBack);
        return;
    }
    engine::startRoutine(*KxUtils::instance, std::move(routine));
}

}  // namespace

void KxUtils::sendGetRequest(const std::string& url, HttpRequestCallBack callBack) {
    startOnFacade(KxHttpRequest::GetRequest(url, callBack), "GetRequest", url, callBack);
}

// callBack is copied into the routine and also kept for a refusal; form is needed by the routine
// alone, so it is moved.
void KxUtils::sendPostRequest(const std::string& url, engine::FormFields form, HttpRequestCallBack callBack) {
    startOnFacade(KxHttpRequest::PostRequest(url, std::move(form), callBack), "PostRequest", url, callBack);
}
