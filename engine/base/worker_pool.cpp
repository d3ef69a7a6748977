/*
 * Runs queued jobs, taken oldest first, on a fixed number of threads. enqueue starts the threads
 * when there are none, and each one loops in work until the pool is stopping and the queue is
 * empty. mutex_ guards the queue, the thread list and the stop flag.
 */
#include "engine/base/worker_pool.h"

#include <algorithm>

namespace engine {

WorkerPool::WorkerPool(int threads) : size_(std::max(threads, 1)) {}

WorkerPool::~WorkerPool() {
    shutdown();
}

WorkerPool& WorkerPool::shared() {
    static WorkerPool pool(2);
    return pool;
}

void WorkerPool::enqueue(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        if (threads_.empty())
            for (int i = 0; i < size_; ++i) threads_.emplace_back([this] { work(); });
    }
    wake_.notify_one();
}

void WorkerPool::work() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // Stopping drains the queue first, so no future handed out is left unanswered.
            if (jobs_.empty()) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Runs without the lock, so other workers can take jobs meanwhile.
        job();
    }
}

void WorkerPool::shutdown() {
    std::vector<std::thread> joining;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // The threads are joined outside the lock because they need it to drain the queue.
        joining.swap(threads_);
    }
    wake_.notify_all();
    for (std::thread& t : joining) t.join();
    std::lock_guard lock(mutex_);
    // Cleared only after the joins; earlier, a worker could miss the stop and wait forever.
    stopping_ = false;
}

int WorkerPool::runningThreads() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(threads_.size());
}

}  // namespace engine
