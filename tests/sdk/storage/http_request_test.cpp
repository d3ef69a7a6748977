// The SDK's HTTP routines against real servers on 127.0.0.1: the reply or the error reaches the
// callback once, with the log lines of each outcome, and routines started together complete
// independently.
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include "engine/anim/animation.h"
#include "engine/base/log.h"
#include "engine/net/http_service.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene.h"
#include "sdk/core/KxSdk.h"
#include "sdk/core/KxToolDebug.h"
#include "sdk/core/KxUtils.h"

namespace {

// A port on 127.0.0.1 that nothing listens on: bound, then closed.
int closedPort() {
    const int socketId = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(socketId, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(socketId, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(socketId);
    return ntohs(address.sin_port);
}

// What one callback heard.
struct Outcome {
    std::optional<std::string> success;
    std::optional<std::string> failure;
    int calls = 0;
    bool done() const { return calls > 0; }
};

HttpRequestCallBack recordingCallBack(Outcome& outcome) {
    return {[&outcome](const std::string& reply) {
                outcome.success = reply;
                ++outcome.calls;
            },
            [&outcome](const std::string& error) {
                outcome.failure = error;
                ++outcome.calls;
            }};
}

class HttpRequests : public ::testing::Test {
protected:
    HttpRequests() {
        KxSdk::reset();
        engine::addAnimationServices(scene);
        scene.addService<engine::Http>();
        scene.resources().addRoot(std::string(ALTRIX_SOURCE_DIR) + "/assets");
        // The facade launched in the editor, where the login answers at once and log lines print.
        KxSdk::install(scene, {engine::Platform::Editor, ""});
        KxToolDebug::setLogin([](KxToolDebug::LoginCallBack callBack) { callBack(true, ""); });
        KxSdk::addFacadeNodes(scene);
        KxUtils::LaunchAdCompent();

        server.Get("/hello", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("你好", "text/plain; charset=utf-8");
        });
        server.Post("/echo", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(request.get_param_value("data") + "|" + request.get_param_value("k"),
                                 "text/plain");
        });
        server.Get("/missing",
                   [](const httplib::Request&, httplib::Response& response) { response.status = 404; });
        port = server.bind_to_any_port("127.0.0.1");
        serverThread = std::thread([this] { server.listen_after_bind(); });
        logs.clear();
    }
    ~HttpRequests() override {
        // The client's kept-alive connections close with the scene; the server then stops at once.
        KxSdk::reset();
        sceneOwner.reset();
        server.stop();
        serverThread.join();
        KxSdk::reset();
    }

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }

    // Runs frames until `done` holds (at most ten seconds of real time).
    void frameUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            scene.frame(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(done()) << logs.text();
    }

    // Runs frames until every outcome is in.
    void frameUntilDone(const std::vector<const Outcome*>& outcomes) {
        frameUntil([&] {
            return std::all_of(outcomes.begin(), outcomes.end(), [](const Outcome* o) { return o->done(); });
        });
    }

    engine::LogCapture logs;
    std::unique_ptr<engine::Scene> sceneOwner = std::make_unique<engine::Scene>();
    engine::Scene& scene = *sceneOwner;
    httplib::Server server;
    int port = 0;
    std::thread serverThread;
};

TEST_F(HttpRequests, AGetHandsTheReplyToOnSuccessAndLogsIt) {
    Outcome outcome;
    KxUtils::sendGetRequest(url("/hello"), recordingCallBack(outcome));
    EXPECT_EQ(logs.text(), "[KxCommon]:GetRequest #url=" + url("/hello") + "\n") << "logged when it starts";
    frameUntilDone({&outcome});
    EXPECT_EQ(outcome.success, "你好");
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_TRUE(logs.contains("[KxCommon]:GetRequest success result:你好\n")) << logs.text();
}

TEST_F(HttpRequests, AnHttpErrorStatusReachesOnFail) {
    Outcome outcome;
    KxUtils::sendGetRequest(url("/missing"), recordingCallBack(outcome));
    frameUntilDone({&outcome});
    EXPECT_EQ(outcome.failure, "HTTP 404");
    EXPECT_FALSE(outcome.success);
    EXPECT_TRUE(logs.contains("[KxCommon]:GetRequest #url=" + url("/missing") + " #erro:HTTP 404\n"))
        << logs.text();
}

TEST_F(HttpRequests, AFormPostSendsItsFieldsInOrder) {
    Outcome outcome;
    KxUtils::sendPostRequest(url("/echo"), {{"data", R"({"a":"进入游戏 & more"})"}, {"k", "v"}},
                             recordingCallBack(outcome));
    EXPECT_EQ(logs.text(), "") << "a POST logs only its outcome";
    frameUntilDone({&outcome});
    EXPECT_EQ(outcome.success, R"({"a":"进入游戏 & more"}|v)");
    EXPECT_TRUE(logs.contains(R"([KxCommon]:PostRequest success result:{"a":"进入游戏 & more"}|v)"))
        << logs.text();
}

TEST_F(HttpRequests, APostToAClosedPortReportsTheTransportError) {
    const std::string closed = "http://127.0.0.1:" + std::to_string(closedPort()) + "/ae/event";
    Outcome outcome;
    KxUtils::sendPostRequest(closed, {{"data", "{}"}}, recordingCallBack(outcome));
    frameUntilDone({&outcome});
    ASSERT_TRUE(outcome.failure);
    EXPECT_FALSE(outcome.success);
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_NE(outcome.failure->find("127.0.0.1"), std::string::npos)
        << "curl's own text: " << *outcome.failure;
    EXPECT_TRUE(logs.contains("[KxCommon]:PostRequest #url=" + closed + " #erro:" + *outcome.failure + "\n"))
        << logs.text();
}

TEST_F(HttpRequests, RequestsInFlightTogetherCompleteIndependently) {
    Outcome hello, missing, echo;
    KxUtils::sendGetRequest(url("/hello"), recordingCallBack(hello));
    KxUtils::sendGetRequest(url("/missing"), recordingCallBack(missing));
    KxUtils::sendPostRequest(url("/echo"), {{"data", "x"}, {"k", "y"}}, recordingCallBack(echo));
    frameUntilDone({&hello, &missing, &echo});
    EXPECT_EQ(hello.success, "你好");
    EXPECT_EQ(missing.failure, "HTTP 404");
    EXPECT_EQ(echo.success, "x|y");
}

TEST_F(HttpRequests, ARequestWithoutCallbacksStillCompletesAndLogs) {
    KxUtils::sendGetRequest(url("/hello"), HttpRequestCallBack());
    KxUtils::sendGetRequest(url("/missing"), HttpRequestCallBack());
    // Requests in flight together finish in any order, so each outcome is waited for by its line.
    frameUntil([&] {
        return logs.contains("[KxCommon]:GetRequest success result:你好") &&
               logs.contains("[KxCommon]:GetRequest #url=" + url("/missing") + " #erro:HTTP 404");
    });
    Outcome later;
    KxUtils::sendGetRequest(url("/hello"), recordingCallBack(later));
    frameUntilDone({&later});
    EXPECT_EQ(later.calls, 1);
}

TEST(HttpRequestsWithoutFacade, FailAtOnceWhenTheSdkIsNotLaunched) {
    KxSdk::reset();
    engine::LogCapture logs;
    Outcome outcome;
    KxUtils::sendPostRequest("http://127.0.0.1:1/x", {{"data", "{}"}}, recordingCallBack(outcome));
    EXPECT_EQ(outcome.failure, "SDK facade is not running");
    EXPECT_EQ(outcome.calls, 1);
}

}  // namespace
