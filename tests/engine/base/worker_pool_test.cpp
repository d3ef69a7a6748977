/*
 * Checks how many threads a worker pool starts, that futures deliver results, and that shutdown
 * drains the queue.
 */
#include "engine/base/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace engine {
namespace {

TEST(WorkerPools, JobsRunOnAtMostThePoolsThreadsAndAnswerThroughTheirFutures) {
    WorkerPool pool(2);
    EXPECT_EQ(pool.runningThreads(), 0) << "no thread before the first job";
    std::atomic<int> running{0}, most{0};
    std::vector<std::future<int>> results;
    for (int i = 0; i < 8; ++i)
        results.push_back(pool.submit([i, &running, &most] {
            const int now = ++running;
            // Raises the maximum without a lock: a failed exchange reloads the value seen, and the
            // loop ends once that is no smaller than this job's count.
            for (int seen = most.load(); now > seen && !most.compare_exchange_weak(seen, now);) {
            }
            // Holds the job long enough for others to overlap with it.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            --running;
            return i * i;
        }));
    for (int i = 0; i < 8; ++i) EXPECT_EQ(results[static_cast<size_t>(i)].get(), i * i);
    EXPECT_EQ(pool.runningThreads(), 2);
    EXPECT_LE(most.load(), 2);
}

// Shutting down must not leave a queued job's future unanswered, and the pool serves again after.
TEST(WorkerPools, ShutdownFinishesQueuedJobsJoinsAndAJobAfterStartsItAgain) {
    WorkerPool pool(1);
    std::vector<std::future<void>> queued;
    std::atomic<int> done{0};
    for (int i = 0; i < 5; ++i)
        queued.push_back(pool.submit([&done] {
            // Slow jobs on one thread keep some still queued when shutdown is called.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            ++done;
        }));
    pool.shutdown();
    EXPECT_EQ(done.load(), 5);
    EXPECT_EQ(pool.runningThreads(), 0);
    EXPECT_EQ(pool.submit([] { return 7; }).get(), 7);
}

}  // namespace
}  // namespace engine
