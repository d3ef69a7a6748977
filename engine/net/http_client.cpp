/*
 * Runs HTTP requests over one curl multi handle, which advances only while poll() is called.
 * start() numbers a request and hands a configured transfer to curl; poll() drops cancelled
 * requests, lets curl work, turns finished transfers into completions and delivers them. With a
 * replay feed set, new requests skip curl and wait for the recorded reply with their number. Setup
 * failures join the same completion queue, so their results also arrive from poll() and not from
 * inside start().
 */
#include "engine/net/http_client.h"

#include <algorithm>
#include <array>
#include <deque>
#include <utility>
#include <vector>

#include "engine/base/log.h"
#include "engine/net/curl_library.h"

namespace engine {
namespace {

// Frees through the loaded table, which must exist by then. It does, since a handle can only come
// from it, and unique_ptr does not call a deleter for null.
struct EasyDeleter {
    void operator()(CURL* easy) const { curl().easyCleanup(easy); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;

struct MultiDeleter {
    void operator()(CURLM* multi) const { curl().multiCleanup(multi); }
};
using MultiHandle = std::unique_ptr<CURLM, MultiDeleter>;

// curl's buffers point into a transfer, so a transfer never moves once made.
struct Transfer {
    EasyHandle easy;
    std::shared_ptr<HttpOperation> operation;
    uint64_t request = 0;
    std::string body;
    std::size_t maxReplyBytes = kMaxReplyBytes;
    // Tells an oversized reply apart from other write errors, as curl reports both with the same
    // code.
    bool tooLarge = false;
    std::array<char, CURL_ERROR_SIZE> errorText{};
};

struct Completion {
    std::shared_ptr<HttpOperation> operation;
    HttpResponse response;
    uint64_t request = 0;
};

// Returning less than was given makes curl end the transfer with a write error.
std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* target) {
    auto& transfer = *static_cast<Transfer*>(target);
    // Compares with the room left instead of adding up, which could overflow. The body never
    // exceeds the limit, so the subtraction cannot wrap; a reply of exactly the limit still fits.
    if (size * count > transfer.maxReplyBytes - transfer.body.size()) {
        transfer.tooLarge = true;
        return 0;
    }
    transfer.body.append(data, size * count);
    return size * count;
}

bool curlReady() {
    // Runs once per process and waits there for the library load to end. A failure is remembered
    // too, so later requests fail without another attempt or log line.
    static const bool ready = [] {
        std::string error;
        if (curlLibrary(error)) return curl().globalInit(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        log::error("HTTP: " + error);
        return false;
    }();
    return ready;
}

bool configure(Transfer& transfer, std::string_view method, const std::string& url, const std::string& body,
               HttpTimeouts timeouts) {
    CURL* easy = transfer.easy.get();
    bool ok = true;
    // After the first option that fails, the rest are skipped. curl reads the value as a variadic
    // argument, so its type must be exactly what the option expects: hence the casts and the L
    // suffixes.
    const auto set = [&](CURLoption option, auto value) {
        ok = ok && curl().easySetopt(easy, option, value) == CURLE_OK;
    };
    set(CURLOPT_URL, url.c_str());
    set(CURLOPT_PRIVATE, static_cast<void*>(&transfer));
    set(CURLOPT_ERRORBUFFER, transfer.errorText.data());
    set(CURLOPT_WRITEFUNCTION, &appendBody);
    set(CURLOPT_WRITEDATA, static_cast<void*>(&transfer));
    set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer.maxReplyBytes));
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, 10L);
    set(CURLOPT_ACCEPT_ENCODING, "");
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeouts.connect.count()));
    set(CURLOPT_TIMEOUT_MS, static_cast<long>(timeouts.total.count()));
    // Other methods go out as curl's default, GET. The body has to be copied because it belongs to
    // start(), which returns before the transfer is done.
    if (method == "POST") {
        // The size first: COPYPOSTFIELDS copies that many bytes.
        set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        set(CURLOPT_COPYPOSTFIELDS, body.c_str());
    }
    return ok;
}

// The status is filled in for failures as well. A 404 gives ok = false and the error "HTTP 404"
// but keeps its body; only an oversized reply has its body cleared.
HttpResponse responseOf(Transfer& transfer, CURLcode result) {
    HttpResponse response;
    curl().easyGetinfo(transfer.easy.get(), CURLINFO_RESPONSE_CODE, &response.status);
    response.body = std::move(transfer.body);
    // Tested before the general curl error, because appendBody's refusal also arrives as one and
    // would hide the real reason.
    if (transfer.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        response.body.clear();
        response.error = "reply larger than " + std::to_string(transfer.maxReplyBytes) + " bytes";
    } else if (result != CURLE_OK) {
        // curl does not write a detailed text for every error; the generic one for the code stands
        // in.
        response.error = transfer.errorText[0] != '\0' ? std::string(transfer.errorText.data())
                                                       : std::string(curl().easyStrerror(result));
    } else if (response.status < 200 || response.status > 299) {
        response.error = "HTTP " + std::to_string(response.status);
    } else {
        response.ok = true;
    }
    return response;
}

HttpResponse failure(std::string error) {
    return HttpResponse{.ok = false, .status = 0, .body = {}, .error = std::move(error)};
}

}  // namespace

struct HttpClient::State {
    // Declared before the transfers and so destroyed after them: their easy handles are cleaned up
    // while the multi handle still exists.
    MultiHandle multi;
    bool multiTried = false;
    std::vector<std::unique_ptr<Transfer>> transfers;
    // Finished but not yet handed over; kept here so that a throwing callback loses no other.
    std::deque<Completion> completions;
    HttpRequestObserver observer;
    HttpCompletionObserver completionObserver;
    HttpReplayFeed replayFeed;
    // Requests of a replay, by number, waiting for their recorded replies.
    std::vector<std::pair<uint64_t, std::shared_ptr<HttpOperation>>> replayed;
    // Incremented before use, so the first request is number 1.
    uint64_t started = 0;

    // Made with the first request: the library may still be loading before that.
    CURLM* multiHandle() {
        // Tried only once: after a failure this keeps returning null and each request fails on its
        // own.
        if (!multiTried) {
            multiTried = true;
            if (curlReady()) multi.reset(curl().multiInit());
        }
        return multi.get();
    }

    // Detaches first, since erasing frees the easy handle and curl wants it out of the multi
    // handle by then. The pointer is invalid afterwards.
    void remove(Transfer* transfer) {
        curl().multiRemoveHandle(multi.get(), transfer->easy.get());
        std::erase_if(transfers, [transfer](const auto& t) { return t.get() == transfer; });
    }

    void dropCancelled() {
        // Gathered first because remove() erases from the vector being walked.
        std::vector<Transfer*> cancelled;
        for (const auto& t : transfers)
            if (t->operation->cancelled()) cancelled.push_back(t.get());
        for (Transfer* t : cancelled) remove(t);
        std::erase_if(completions, [](const Completion& c) { return c.operation->cancelled(); });
        std::erase_if(replayed, [](const auto& r) { return r.second->cancelled(); });
    }

    // Completes requests in the order of the feed, not the order they were started: replies for 2
    // and then 1 are delivered that way round.
    void collectReplayed() {
        for (auto& [request, response] : replayFeed()) {
            const auto it = std::ranges::find(replayed, request, &decltype(replayed)::value_type::first);
            if (it == replayed.end()) continue;  // cancelled since, as it was in the recorded run
            completions.push_back({it->second, std::move(response), request});
            replayed.erase(it);
        }
    }

    void collectFinished() {
        int queued = 0;
        while (CURLMsg* message = curl().multiInfoRead(multi.get(), &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            void* owner = nullptr;
            // The pointer that configure() stored, leading from curl's handle back to its
            // Transfer.
            curl().easyGetinfo(message->easy_handle, CURLINFO_PRIVATE, &owner);
            auto* transfer = static_cast<Transfer*>(owner);
            // Everything needed is taken out before remove(), which destroys the transfer and ends
            // the validity of curl's message.
            completions.push_back(
                {transfer->operation, responseOf(*transfer, message->data.result), transfer->request});
            remove(transfer);
        }
    }

    // Only what had finished when delivery began: a callback that keeps starting requests which
    // fail at once cannot hold poll() in a loop.
    void deliver() {
        // With two completions waiting, a third added by the first callback is left for the next
        // poll(). The empty() test covers a callback that shrinks the queue, for example by
        // calling poll() itself.
        for (std::size_t n = completions.size(); n > 0 && !completions.empty(); --n) {
            // Taken off the queue before the calls, so a callback that throws is not run again for
            // the same reply. The observer goes first because complete() is given the response by
            // move.
            Completion completion = std::move(completions.front());
            completions.pop_front();
            if (completionObserver) completionObserver(completion.request, completion.response);
            completion.operation->complete(std::move(completion.response));
        }
    }
};

HttpClient::HttpClient() : state_(std::make_unique<State>()) {
    preloadCurlLibrary();
}

// Callers may keep an operation longer than the client, so those in flight or awaiting delivery
// are cancelled. Handles are then detached from curl before the members free them; with no
// transfers, curl is not touched at all.
HttpClient::~HttpClient() {
    for (const auto& t : state_->transfers) t->operation->cancel();
    for (const auto& c : state_->completions) c.operation->cancel();
    for (const auto& t : state_->transfers) curl().multiRemoveHandle(state_->multi.get(), t->easy.get());
}

std::shared_ptr<HttpOperation> HttpClient::get(std::string_view url, HttpCallback onDone,
                                               HttpTimeouts timeouts) {
    return start("GET", url, {}, std::move(onDone), timeouts, kMaxReplyBytes);
}

std::shared_ptr<HttpOperation> HttpClient::postForm(std::string_view url, const FormFields& fields,
                                                    HttpCallback onDone, HttpTimeouts timeouts) {
    return start("POST", url, encodeForm(fields), std::move(onDone), timeouts, kMaxReplyBytes);
}

std::shared_ptr<HttpOperation> HttpClient::downloadImage(std::string_view url, HttpCallback onDone,
                                                         HttpTimeouts timeouts) {
    return start("GET", url, {}, std::move(onDone), timeouts, kMaxImageBytes);
}

std::shared_ptr<HttpOperation> HttpClient::start(std::string_view method, std::string_view url,
                                                 std::string body, HttpCallback onDone, HttpTimeouts timeouts,
                                                 std::size_t maxReplyBytes) {
    auto operation = std::make_shared<HttpOperation>(std::move(onDone));
    // Numbered before anything can fail or branch off, so a replay that starts the same requests
    // in the same order gives them the same numbers.
    const uint64_t request = ++state_->started;
    if (state_->observer) state_->observer(method, url, body);
    if (state_->replayFeed) {
        state_->replayed.emplace_back(request, operation);
        return operation;
    }

    auto transfer = std::make_unique<Transfer>();
    transfer->operation = operation;
    transfer->request = request;
    transfer->maxReplyBytes = maxReplyBytes;
    // Null when curl could not be loaded or initialised, or when it cannot make a handle.
    transfer->easy.reset(state_->multiHandle() ? curl().easyInit() : nullptr);
    // Failures to even set up a request are reported like any other, from the next poll().
    if (!transfer->easy) {
        state_->completions.push_back({operation, failure("could not create the request"), request});
        return operation;
    }
    // On failure the local transfer is freed on return, while the completion keeps its own share
    // of the operation.
    if (!configure(*transfer, method, std::string(url), body, timeouts) ||
        curl().multiAddHandle(state_->multi.get(), transfer->easy.get()) != CURLM_OK) {
        state_->completions.push_back({operation, failure("could not set up the request"), request});
        return operation;
    }
    // Moves only the owning pointer; the Transfer that curl points to stays in place.
    state_->transfers.push_back(std::move(transfer));
    return operation;
}

void HttpClient::poll() {
    // First, so that cancelled requests are neither advanced nor delivered.
    state_->dropCancelled();
    if (state_->replayFeed) {
        state_->collectReplayed();
    } else if (state_->multi) {
        int running = 0;
        // Does what is possible right now without waiting for the network, so poll() has to be
        // called repeatedly.
        curl().multiPerform(state_->multi.get(), &running);
        state_->collectFinished();
    }
    state_->deliver();
}

// Cancelled requests stay in the lists until the next poll(), so they are left out of the count
// here.
std::size_t HttpClient::openRequests() const {
    const auto open = [](const auto& entry) { return !entry->operation->cancelled(); };
    const auto queued = [](const Completion& c) { return !c.operation->cancelled(); };
    const auto waiting = [](const auto& r) { return !r.second->cancelled(); };
    return static_cast<std::size_t>(std::ranges::count_if(state_->transfers, open) +
                                    std::ranges::count_if(state_->completions, queued) +
                                    std::ranges::count_if(state_->replayed, waiting));
}

void HttpClient::setRequestObserver(HttpRequestObserver observer) {
    state_->observer = std::move(observer);
}

void HttpClient::setCompletionObserver(HttpCompletionObserver observer) {
    state_->completionObserver = std::move(observer);
}

// To be set before the first request: poll() then reads the feed instead of advancing curl, and
// transfers already running would stand still.
void HttpClient::replayFrom(HttpReplayFeed feed) {
    state_->replayFeed = std::move(feed);
}

}  // namespace engine
