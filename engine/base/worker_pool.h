#pragma once
// The engine's background work (decoding images, parsing documents read ahead) runs on one
// small pool of worker threads instead of a thread per job. The threads start with the first
// job; shutdown() finishes the queued jobs and joins them (the runtime calls it when it shuts
// down), and a job submitted after that starts them again. Jobs must not touch scene state:
// they hand their result back through the future that submit() returns. Jobs are submitted, and
// the pool shut down, from the main thread.
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

namespace engine {

class WorkerPool {
public:
    explicit WorkerPool(int threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // The process's pool of two threads.
    static WorkerPool& shared();

    template <class Fn>
    std::future<std::invoke_result_t<Fn>> submit(Fn fn) {
        auto task = std::make_shared<std::packaged_task<std::invoke_result_t<Fn>()>>(std::move(fn));
        std::future<std::invoke_result_t<Fn>> result = task->get_future();
        enqueue([task] { (*task)(); });
        return result;
    }

    void shutdown();
    int runningThreads() const;

private:
    void enqueue(std::function<void()> job);
    void work();

    const int size_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    bool stopping_ = false;
};

}  // namespace engine
