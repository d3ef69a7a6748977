#pragma once
// Folds a store's write-ahead log back into its file on a thread of its own. The fold syncs the
// disk and takes milliseconds (about 10 ms for a thousand pages on a development machine), which
// must not land in a frame; commits carry on meanwhile, as WAL mode allows.
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

namespace engine {

class WalCheckpointer {
public:
    explicit WalCheckpointer(std::filesystem::path path);
    // Waits for a fold in progress.
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    // Asks for a fold soon; cheap, and requests while one is pending merge.
    void request();

private:
    void run();

    const std::filesystem::path path_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool requested_ = false;
    bool stopping_ = false;
    // Last: the thread starts once everything it uses exists.
    std::thread thread_;
};

}  // namespace engine
