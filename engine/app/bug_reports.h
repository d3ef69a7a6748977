#pragma once
// Bug reports of windowed runs. Every windowed run is recorded into "<data>/runs/last.altrec" with
// its log in "<data>/runs/last.log", both written as the run goes. A key press (F9) copies them
// into "<data>/bug-reports/<time>/" (run.altrec, ended at the frame about to run, and log.txt); a
// run that crashed leaves its recording ended as a crash, and the next start moves it with its log
// into "<data>/bug-reports/<time>-crash/". Either recording replays headless with --replay.
#include <filesystem>
#include <string>

namespace engine {

class RunRecorder;

class BugReports {
public:
    explicit BugReports(std::filesystem::path dataFolder);
    ~BugReports();
    BugReports(const BugReports&) = delete;
    BugReports& operator=(const BugReports&) = delete;

    // Where this run's recording goes.
    std::filesystem::path recordingFile() const { return runs_ / "last.altrec"; }
    // Keeps the previous run as a crash report when it crashed, then starts this run's log file.
    void startRun();
    // Writes a report of the run so far; the folder, or empty (logged) when it cannot be written.
    std::filesystem::path report(const RunRecorder& recorder);

private:
    std::filesystem::path newReportFolder(const std::string& suffix) const;

    std::filesystem::path dataFolder_;
    std::filesystem::path runs_;
    int logFd_ = -1;
    int logSink_ = 0;
};

}  // namespace engine
