/*
 * Four threads queue 500 functions each on one scheduler while the main thread keeps calling
 * update; the numbers the functions record then show that none was lost and that each thread's
 * order was kept.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "Engine/Scheduler.h"

namespace {

TEST(SchedulerThreads, FunctionsQueuedFromOtherThreadsRunOnTheMainThreadInOrderPerThread) {
    engine::Scheduler scheduler;
    constexpr int kThreads = 4;
    constexpr int kPerThread = 500;
    std::vector<std::vector<int>> seen(kThreads);
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            ++ready;
            for (int i = 0; i < kPerThread; ++i) {
                scheduler.performFunctionInMainThread([&seen, t, i] { seen[t].push_back(i); });
            }
        });
    }
    while (ready < kThreads) scheduler.update(0.f);  // the main thread steps while others queue
    for (std::thread& thread : threads) thread.join();
    // The loop above ends once every thread has started, perhaps with functions still to be
    // queued. After the joins the queue is complete, so one more update must run the rest.
    scheduler.update(0.f);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kPerThread));
        for (int i = 0; i < kPerThread; ++i) EXPECT_EQ(seen[t][i], i);
    }
}

}  // namespace
