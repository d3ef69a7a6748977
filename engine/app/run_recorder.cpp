#include "engine/app/run_recorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <fstream>

#include "engine/base/clock.h"
#include "engine/base/log.h"
#include "engine/base/trace.h"
#include "engine/base/uuid.h"
#include "engine/input/input.h"
#include "engine/net/http_service.h"
#include "engine/scene/scene.h"

namespace engine {
namespace {

// What the crash handler may touch: plain values only, read without locks or allocation.
std::atomic<int> crashFd{-1};
std::atomic<int64_t> framesDone{0};

bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

extern "C" void endOnCrash(int signal) {
    const int fd = crashFd.exchange(-1);
    if (fd >= 0) {
        // {"end": "crash", "frames": N}, formatted by hand: nothing here may allocate.
        char line[64] = "{\"end\": \"crash\", \"frames\": ";
        size_t at = sizeof("{\"end\": \"crash\", \"frames\": ") - 1;
        char digits[24];
        size_t n = 0;
        for (uint64_t v = static_cast<uint64_t>(framesDone.load()); n == 0 || v > 0; v /= 10)
            digits[n++] = static_cast<char>('0' + v % 10);
        while (n > 0) line[at++] = digits[--n];
        line[at++] = '}';
        line[at++] = '\n';
        writeAll(fd, line, at);
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void releaseCrashFd(int fd) {
    int expected = fd;
    crashFd.compare_exchange_strong(expected, -1);
}

std::string hexOf(const uuid::Bytes& bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    for (uint8_t b : bytes) {
        hex.push_back(digits[b >> 4]);
        hex.push_back(digits[b & 15]);
    }
    return hex;
}

}  // namespace

RunRecorder::~RunRecorder() {
    finish("exit");
}

bool RunRecorder::start(const std::filesystem::path& file, const RecordingHeader& header,
                        std::string& error) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    fd_ = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        error = "cannot write the recording " + file.string();
        return false;
    }
    file_ = file;
    windowed_ = header.windowed;
    lastDt_ = static_cast<float>(header.dt);
    current_.frame = scene_.time().frameCount;
    write(headerLine(header));
    observe();
    crashFd = fd_;
    framesDone = current_.frame;
    return true;
}

void RunRecorder::observe() {
    if (auto* input = scene_.service<Input>())
        input->observe([this](const InputEvent& e) { current_.events.push_back(e); },
                       [this](Vec2 size) { current_.screen = size; });
    if (auto* http = scene_.service<Http>())
        http->client().setCompletionObserver([this](uint64_t request, const HttpResponse& response) {
            current_.replies.push_back({request, response});
        });
    uuid::setSource([this] {
        const uuid::Bytes bytes = uuid::fromBuiltInSource();
        current_.uuids.push_back(hexOf(bytes));
        return bytes;
    });
    // A windowed run reads the real clock once a frame; later reads in the frame see the same value.
    if (windowed_)
        clock::setSource([this] {
            if (clockFrame_ != scene_.time().frameCount) {
                clockFrame_ = scene_.time().frameCount;
                clockValue_ = clock::realNowMs();
                current_.clockMs = clockValue_;
            }
            return clockValue_;
        });
    trace::setObserver([this](const trace::Stamp&, std::string_view kind, std::string_view line) {
        current_.trace.push_back({std::string(kind), traceHash(line)});
    });
}

void RunRecorder::stopObserving() {
    if (auto* input = scene_.service<Input>()) input->observe({}, {});
    if (auto* http = scene_.service<Http>()) http->client().setCompletionObserver({});
    uuid::setSource({});
    if (windowed_) clock::setSource({});
    trace::setObserver({});
}

void RunRecorder::addSection(const std::string& name, const nlohmann::ordered_json& value) {
    if (fd_ >= 0 && !finished_) write(sectionLine(name, value));
}

void RunRecorder::endFrame(Scene& scene) {
    if (fd_ < 0 || finished_) return;
    const float dt = scene.time().unscaledDeltaTime;
    if (dt != lastDt_) current_.dt = lastDt_ = dt;
    if (!current_.empty()) write(frameLine(current_));
    current_ = RecordedFrame{};
    current_.frame = scene.time().frameCount + 1;
    framesDone = current_.frame;
}

void RunRecorder::applicationPause(Scene&, bool paused) {
    if (fd_ >= 0 && !finished_) current_.pauses.push_back(paused);
}

void RunRecorder::finish(std::string_view reason) {
    if (fd_ < 0 || finished_) return;
    finished_ = true;
    stopObserving();
    releaseCrashFd(fd_);
    // What happened after the last frame ended belongs to no frame a replay runs.
    write(endLine(reason, current_.frame));
    ::close(fd_);
    fd_ = -1;
}

bool RunRecorder::writeCopy(const std::filesystem::path& target, std::string_view reason) const {
    std::ifstream in(file_, std::ios::binary);
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    if (!in || !out) return false;
    out << in.rdbuf();
    // The header is written at start, so the copy is never empty and rdbuf() always succeeds.
    out << endLine(reason, current_.frame) << '\n';
    return static_cast<bool>(out.flush());
}

void RunRecorder::installCrashEnd() {
    for (int signal : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) std::signal(signal, endOnCrash);
}

void RunRecorder::write(const std::string& line) {
    const std::string withEnd = line + '\n';
    if (!writeAll(fd_, withEnd.data(), withEnd.size())) {
        // A full disk: the run goes on unrecorded rather than with a recording that lies.
        stopObserving();
        releaseCrashFd(fd_);
        ::close(fd_);
        fd_ = -1;
        log::error("the recording " + file_.string() + " cannot be written on; the run goes on unrecorded");
    }
}

}  // namespace engine
