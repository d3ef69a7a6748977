#pragma once
// Helpers of the settings-store tests: a temporary folder, a second view of the store file
// through SQLite itself, and child processes.
#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace engine::test {

// A fresh folder under the system's temporary folder, removed with its contents afterwards.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Every row of the store file as text by key, read through a connection of its own, as another
// process would see the file.
std::map<std::string, std::string> readRows(const std::filesystem::path& file);

// The verdict of SQLite's own integrity check of the file ("ok" when whole).
std::string integrityVerdict(const std::filesystem::path& file);

// Transactions in the file's write-ahead log since its last checkpoint: each one ends in exactly
// one commit frame.
int walCommits(const std::filesystem::path& file);

// Runs body in a forked child process and returns its exit code (-signal when killed). The child
// leaves through _exit with body's result, so nothing of the parent's state is torn down there.
int runChild(const std::function<int()>& body);

std::string readBytes(const std::filesystem::path& file);
void writeBytes(const std::filesystem::path& file, const std::string& bytes);

}  // namespace engine::test
