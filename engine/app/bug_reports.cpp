/*
 * Keeps a log of the current run on disk and gathers log and recording into report folders.
 * startRun first checks whether the previous recording ends in a crash and moves that run's files
 * away, then starts the log afresh and sends log lines to it. report copies the log as it stands
 * and has the recorder write its own copy beside it.
 */
#include "engine/app/bug_reports.h"

#include <fcntl.h>
#include <unistd.h>

#include <ctime>
#include <fstream>
#include <iostream>

#include "engine/app/run_recorder.h"
#include "engine/base/clock.h"
#include "engine/base/log.h"

namespace engine {
namespace {

// The last line of a file, read from its end.
std::string lastLine(const std::filesystem::path& file) {
    // Opened at the end so that tellg gives the size. Only the last 256 bytes are read, so a
    // longer last line loses its beginning; a file that cannot be opened gives an empty string.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return {};
    const std::streamoff size = in.tellg();
    const std::streamoff tail = std::min<std::streamoff>(size, 256);
    std::string text(static_cast<size_t>(tail), '\0');
    in.seekg(size - tail);
    in.read(text.data(), tail);
    while (!text.empty() && text.back() == '\n') text.pop_back();
    // With no newline left, npos + 1 wraps to 0 and the whole text is returned.
    return text.substr(text.find_last_of('\n') + 1);
}

}  // namespace

// runs_ is built from the member, as the parameter is moved from; dataFolder_ must therefore be
// declared before runs_.
BugReports::BugReports(std::filesystem::path dataFolder)
    : dataFolder_(std::move(dataFolder)), runs_(dataFolder_ / "runs") {}

BugReports::~BugReports() {
    // The sink goes first: it writes to this descriptor, which must not be closed under it.
    log::removeSink(logSink_);
    if (logFd_ >= 0) ::close(logFd_);
}

std::filesystem::path BugReports::newReportFolder(const std::string& suffix) const {
    const std::time_t now = static_cast<std::time_t>(clock::realNowMs() / 1000);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    std::filesystem::path folder = dataFolder_ / "bug-reports" / (stamp + suffix);
    // Stamps have whole seconds, so a second report within one gets "-2", the next "-3". The
    // folder is only named here; callers create it.
    for (int n = 2; std::filesystem::exists(folder); ++n)
        folder = dataFolder_ / "bug-reports" / (stamp + suffix + "-" + std::to_string(n));
    return folder;
}

void BugReports::startRun() {
    std::error_code ec;
    std::filesystem::create_directories(runs_, ec);
    // Matched literally, space included, so the recording's writer must keep this exact spelling.
    if (lastLine(recordingFile()).find("\"end\": \"crash\"") != std::string::npos) {
        const std::filesystem::path folder = newReportFolder("-crash");
        std::filesystem::create_directories(folder, ec);
        std::filesystem::rename(recordingFile(), folder / "run.altrec", ec);
        std::filesystem::rename(runs_ / "last.log", folder / "log.txt", ec);
        if (ec)
            log::error("the crashed last run cannot be kept in " + folder.string() + ": " + ec.message());
        else
            log::info("the last run crashed: its recording and log are kept in " + folder.string());
    }
    // O_TRUNC empties the previous log, so a crashed run's log has to be moved before this. If
    // opening fails, the run goes on without a log file.
    logFd_ = ::open((runs_ / "last.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (logFd_ < 0) return;
    // Written line by line, so a crash keeps every line before it.
    logSink_ = log::addSink([fd = logFd_](LogLevel level, std::string_view text) {
        std::string line = (level == LogLevel::Error ? "error: " : "info: ") + std::string(text) + '\n';
        if (::write(fd, line.data(), line.size()) < 0) return;
    });
}

std::filesystem::path BugReports::report(const RunRecorder& recorder) {
    const std::filesystem::path folder = newReportFolder("");
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // Also fails when the folder could not be created, so checking ec once afterwards covers both
    // steps.
    std::filesystem::copy_file(runs_ / "last.log", folder / "log.txt", ec);
    // Said on the console, not in the log: a log line would become part of the run it reports.
    if (ec || !recorder.writeCopy(folder / "run.altrec", "report")) {
        std::cerr << "altrix: the bug report cannot be written to " << folder.string() << '\n';
        return {};
    }
    std::cerr << "altrix: bug report written to " << folder.string() << '\n';
    return folder;
}

}  // namespace engine
