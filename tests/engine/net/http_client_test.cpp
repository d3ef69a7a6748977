/*
 * Runs the HTTP client against a local test server and checks replies, errors, cancelling and the
 * refusal of an unknown certificate. The client makes progress and calls back only while it is
 * polled, so tests start a request and then poll until a condition holds or a real-time limit
 * passes. The "/slow" page is held by the server until released, which lets a test decide what
 * happens before a reply is read. The fixture also records each request the client reports to its
 * observer.
 */
#include "engine/net/http_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include "self_signed_certificate.h"
#include "test_server.h"

namespace engine {
namespace {

using namespace std::chrono_literals;
using test::TestServer;

// Polls the way the frame loop does, until the condition holds or the real-time limit passes.
bool pollUntil(HttpClient& client, const std::function<bool()>& condition,
               std::chrono::milliseconds limit = 5s) {
    // The condition is tested before the deadline and before the first poll, so one that already
    // holds succeeds at once.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        client.poll();
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

void pollFor(HttpClient& client, std::chrono::milliseconds duration) {
    // The condition never holds, so this polls for the whole duration; it shows that nothing more
    // happens.
    pollUntil(
        client, [] { return false; }, duration);
}

// Leaves the replies of the held "/slow" requests waiting in the sockets, unread: the client is
// not polled between their release and the return.
void holdRepliesUnread(HttpClient& client, TestServer& server, int requests) {
    // Releasing before all requests have reached the server would let the test go on with fewer
    // replies than it counts on.
    ASSERT_TRUE(pollUntil(client, [&] { return server.slowWaiting() == requests; }));
    server.releaseSlow();
    // Gives the server time to write the replies, with no poll that could read them.
    std::this_thread::sleep_for(100ms);
}

// Holds copies, as the observer is handed views that need not outlive the call.
struct ObservedRequest {
    std::string method, url, body;
};

class HttpClientTest : public ::testing::Test {
protected:
    HttpClientTest() {
        client.setRequestObserver(
            [this](std::string_view method, std::string_view url, std::string_view body) {
                observed.push_back({std::string(method), std::string(url), std::string(body)});
            });
    }

    // Runs one request to completion and returns what its callback received.
    HttpResponse finish(const std::function<std::shared_ptr<HttpOperation>(HttpCallback)>& request) {
        // If no callback comes within the limit, the check below fails and the caller gets a
        // default response instead of reading an empty optional.
        std::optional<HttpResponse> received;
        request([&](const HttpResponse& response) { received = response; });
        EXPECT_TRUE(pollUntil(client, [&] { return received.has_value(); }));
        return received.value_or(HttpResponse{});
    }

    // Members are destroyed in reverse order, so the client goes before the server it talks to.
    TestServer server;
    HttpClient client;
    std::vector<ObservedRequest> observed;
};

TEST_F(HttpClientTest, GetDeliversTheReplyBody) {
    const std::string url = server.url("/hello");
    const HttpResponse response = finish([&](HttpCallback done) { return client.get(url, done); });

    EXPECT_TRUE(response.ok);
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, "hello from the test server");
    EXPECT_EQ(response.error, "");
    ASSERT_EQ(observed.size(), 1u);
    EXPECT_EQ(observed[0].method, "GET");
    EXPECT_EQ(observed[0].url, url);
    EXPECT_EQ(observed[0].body, "");
    EXPECT_EQ(client.openRequests(), 0u);
}

TEST_F(HttpClientTest, FormPostFieldsArriveDecodedInOrder) {
    // The values hold the characters that separate or escape form fields, so a missed escape would
    // split or change them.
    const FormFields fields = {
        {"data", R"({"event_key":"进入游戏","note":"a&b=c d+e"})"},
        {"第二", "100%"},
    };
    const HttpResponse response =
        finish([&](HttpCallback done) { return client.postForm(server.url("/form"), fields, done); });

    EXPECT_TRUE(response.ok) << response.error;
    EXPECT_EQ(response.body, R"({"code":0})");
    const test::ReceivedForm form = server.lastForm();
    EXPECT_EQ(form.contentType, "application/x-www-form-urlencoded");
    ASSERT_EQ(form.fields.size(), 2u);
    // Looking fields up by name says nothing of their order; the comparison with the raw body
    // below covers that.
    EXPECT_EQ(form.fields.find("data")->second, fields[0].second);
    EXPECT_EQ(form.fields.find("第二")->second, "100%");
    EXPECT_EQ(form.rawBody, encodeForm(fields));
    ASSERT_EQ(observed.size(), 1u);
    EXPECT_EQ(observed[0].method, "POST");
    EXPECT_EQ(observed[0].body, form.rawBody);
}

TEST_F(HttpClientTest, ImageBytesArriveUntouched) {
    const HttpResponse response =
        finish([&](HttpCallback done) { return client.downloadImage(server.url("/image.png"), done); });

    EXPECT_TRUE(response.ok);
    EXPECT_EQ(response.body, TestServer::imageBytes());
    ASSERT_EQ(observed.size(), 1u);
    EXPECT_EQ(observed[0].method, "GET");
}

TEST_F(HttpClientTest, FailuresReportStatusAndErrorText) {
    struct Case {
        std::string name;
        std::string url;
        HttpTimeouts timeouts;
        long status;
        std::string errorFragment;
    };
    // Status 0 means that no reply came. A reply over the cap keeps its 200, since the status
    // arrives before the body, but its partial body is dropped. The cap of 1048576 bytes is tested
    // both with and without chunked transfer.
    const Case cases[] = {
        {"missing page", server.url("/missing"), {}, 404, "HTTP 404"},
        {"closed port",
         "http://127.0.0.1:" + std::to_string(test::closedPort()) + "/hello",
         {},
         0,
         "Couldn't connect to server"},
        {"slow reply", server.url("/slow"), {.connect = 1s, .total = 300ms}, 0, "timed out"},
        {"unsupported scheme", "file:///etc/hostname", {}, 0, "file"},
        {"reply over the cap", server.url("/too-large"), {}, 200, "reply larger than 1048576 bytes"},
        {"chunked reply over the cap",
         server.url("/too-large-chunked"),
         {},
         200,
         "reply larger than 1048576 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto started = std::chrono::steady_clock::now();
        const HttpResponse response =
            finish([&](HttpCallback done) { return client.get(c.url, done, c.timeouts); });
        EXPECT_FALSE(response.ok);
        EXPECT_EQ(response.status, c.status);
        EXPECT_NE(response.error.find(c.errorFragment), std::string::npos) << response.error;
        EXPECT_EQ(response.body, "");
        // Stays below the 5 s polling limit, so a request that merely ran into that limit fails
        // here as well.
        EXPECT_LT(std::chrono::steady_clock::now() - started, 3s);
    }
}

TEST_F(HttpClientTest, CallbacksRunOnlyInsidePollOnTheCallingThread) {
    int calls = 0;
    std::thread::id callbackThread;
    const auto operation = client.get(server.url("/slow"), [&](const HttpResponse&) {
        ++calls;
        callbackThread = std::this_thread::get_id();
    });
    holdRepliesUnread(client, server, 1);
    // The reply is already waiting in the socket; without a poll it must not reach the callback.
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(operation->done());

    ASSERT_TRUE(pollUntil(client, [&] { return calls > 0; }));
    EXPECT_EQ(callbackThread, std::this_thread::get_id());
    EXPECT_TRUE(operation->done());
    EXPECT_EQ(operation->response().body, "late");
    // Polls on to show that a finished request does not call back again.
    pollFor(client, 50ms);
    EXPECT_EQ(calls, 1);
}

TEST_F(HttpClientTest, CallbackCanStartTheNextRequest) {
    std::vector<std::string> bodies;
    // The new request is added while poll is still delivering the first reply, so the client must
    // cope with its set of requests growing during delivery.
    client.get(server.url("/hello"), [&](const HttpResponse& first) {
        bodies.push_back(first.body);
        client.postForm(server.url("/form"), {{"after", first.body}},
                        [&](const HttpResponse& second) { bodies.push_back(second.body); });
    });
    ASSERT_TRUE(pollUntil(client, [&] { return bodies.size() == 2; }));
    EXPECT_EQ(bodies[0], "hello from the test server");
    EXPECT_EQ(bodies[1], R"({"code":0})");
    EXPECT_EQ(server.lastForm().fields.find("after")->second, "hello from the test server");
}

TEST_F(HttpClientTest, ContinuationRunsOnceAfterTheCallback) {
    std::vector<std::string> events;
    const auto operation =
        client.get(server.url("/hello"), [&](const HttpResponse&) { events.push_back("callback"); });
    // Accepted because the request is still pending: nothing has polled since it was started.
    EXPECT_TRUE(operation->setContinuation([&] { events.push_back("continuation"); }));

    ASSERT_TRUE(pollUntil(client, [&] { return operation->done(); }));
    pollFor(client, 50ms);
    EXPECT_EQ(events, (std::vector<std::string>{"callback", "continuation"}));
    // Too late to wait: an awaiter must not suspend.
    EXPECT_FALSE(operation->setContinuation([&] { events.push_back("late"); }));
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(HttpClientTest, CancelledRequestNeverCompletes) {
    bool called = false;
    const auto operation = client.get(server.url("/slow"), [&](const HttpResponse&) { called = true; });
    EXPECT_TRUE(operation->setContinuation([&] { called = true; }));
    // Gets the transfer going first, so that a request under way is cancelled rather than one not
    // yet begun.
    client.poll();
    operation->cancel();
    client.poll();
    EXPECT_EQ(client.openRequests(), 0u);

    // Lets the held reply go out after all, then polls long enough for it to show up if the cancel
    // had not held.
    server.releaseSlow();
    pollFor(client, 300ms);
    EXPECT_FALSE(called);
    // Cancelled and done are separate ends: a cancelled operation has an error response but does
    // not count as done.
    EXPECT_FALSE(operation->done());
    EXPECT_TRUE(operation->cancelled());
    EXPECT_FALSE(operation->response().ok);
    EXPECT_EQ(operation->response().error, "cancelled");
    EXPECT_FALSE(operation->setContinuation([] {}));
}

// Two replies collected in the same poll: the first callback's cancel must still hold for the
// second, already collected one.
TEST_F(HttpClientTest, CallbackCanCancelAnotherFinishedRequest) {
    int calls = 0;
    // Declared ahead and captured by reference because each callback needs the other operation.
    // Both are assigned before the first poll, so neither is null when a callback runs.
    std::shared_ptr<HttpOperation> first, second;
    first = client.get(server.url("/slow"), [&](const HttpResponse&) {
        ++calls;
        second->cancel();
    });
    second = client.get(server.url("/slow"), [&](const HttpResponse&) {
        ++calls;
        first->cancel();
    });
    holdRepliesUnread(client, server, 2);
    pollFor(client, 200ms);
    EXPECT_EQ(calls, 1);
    // Either reply may be delivered first, so the check is that exactly one operation is done, not
    // which.
    EXPECT_NE(first->done(), second->done());
    EXPECT_EQ(client.openRequests(), 0u);
}

TEST(HttpClientLifetime, DestroyingTheClientCancelsWithoutCallbacks) {
    TestServer server;
    bool called = false;
    std::shared_ptr<HttpOperation> first, second;
    {
        // The inner scope destroys the client while both replies lie unread; the server and the
        // flag outlive it.
        HttpClient client;
        first = client.get(server.url("/slow"), [&](const HttpResponse&) { called = true; });
        first->setContinuation([&] { called = true; });
        second = client.get(server.url("/slow"), [&](const HttpResponse&) { called = true; });
        holdRepliesUnread(client, server, 2);
    }
    EXPECT_FALSE(called);
    EXPECT_TRUE(first->cancelled());
    EXPECT_TRUE(second->cancelled());
}

TEST(HttpClientTls, UntrustedPeerIsRefused) {
    const auto folder =
        std::filesystem::temp_directory_path() /
        ("altrix_net_tls_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::create_directories(folder);
    const test::CertificateFiles files = test::writeSelfSignedCertificate(folder);
    httplib::SSLServer server(files.certificate.c_str(), files.privateKey.c_str());
    ASSERT_TRUE(server.is_valid());
    // A plain int is enough, because it is read only after the server's thread has been joined.
    int served = 0;
    server.Get("/hello", [&](const httplib::Request&, httplib::Response& res) {
        ++served;
        res.set_content("secret", "text/plain");
    });
    // Binding before the thread starts makes the port known here and leaves only the listening to
    // the thread.
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(1ms);

    HttpClient client;
    std::optional<HttpResponse> received;
    client.get("https://127.0.0.1:" + std::to_string(port) + "/hello",
               [&](const HttpResponse& response) { received = response; });
    // The result is kept and asserted after the join: an assertion that left the test here would
    // destroy a joinable thread, which ends the program.
    const bool finished = pollUntil(client, [&] { return received.has_value(); });
    server.stop();
    thread.join();
    std::filesystem::remove_all(folder);

    ASSERT_TRUE(finished);
    EXPECT_FALSE(received->ok);
    EXPECT_EQ(received->body, "");
    EXPECT_NE(received->error.find("certificate"), std::string::npos) << received->error;
    // The connection must fail in the TLS handshake, before the request itself is sent.
    EXPECT_EQ(served, 0);
}

}  // namespace
}  // namespace engine
