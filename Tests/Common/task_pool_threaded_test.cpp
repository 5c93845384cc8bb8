/*
 * Checks a queue that owns its records and hands them from producer threads to a consumer. Records
 * go in and come out as unique_ptr, so ownership moves with them, and an empty queue answers with
 * null instead of waiting. The first two tests use one thread for order and cleanup; the last one
 * pushes from several threads while the test's own thread pops.
 */
#include "Common/TaskPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

// The producer indexes the consumer's table of expected numbers, and the sequence counts that
// producer's pushes from 0.
struct Frame {
    int producer = 0;
    int sequence = 0;
};

TEST(TaskPool, FirstInFirstOutAndNullWhenEmpty) {
    qel::TaskPool<Frame> pool;
    EXPECT_EQ(pool.popTask(), nullptr);
    for (int i = 0; i < 3; ++i) {
        pool.pushTask(std::make_unique<Frame>(Frame{0, i}));
    }
    pool.pushTask(nullptr);  // ignored
    EXPECT_EQ(pool.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const std::unique_ptr<Frame> frame = pool.popTask();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->sequence, i);
    }
    EXPECT_EQ(pool.popTask(), nullptr);
}

struct Counted {
    explicit Counted(std::atomic<int>& alive) : alive_(alive) { ++alive_; }
    ~Counted() { --alive_; }
    std::atomic<int>& alive_;
};

TEST(TaskPool, FreesRecordsStillQueued) {
    // Declared outside the block so that the counter outlives the pool, whose destructor frees
    // both records and so lowers the count.
    std::atomic<int> alive{0};
    {
        qel::TaskPool<Counted> pool;
        pool.pushTask(std::make_unique<Counted>(alive));
        pool.pushTask(std::make_unique<Counted>(alive));
        EXPECT_EQ(alive, 2);
    }
    EXPECT_EQ(alive, 0);
}

// Several producers and one consumer: every record arrives exactly once and each producer's
// records arrive in the order it pushed them.
TEST(TaskPool, ProducersAndConsumerOnThreads) {
    constexpr int kProducers = 4;
    constexpr int kPerProducer = 5000;
    qel::TaskPool<Frame> pool;

    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p) {
        // p is captured by value because the loop changes it while the threads run.
        producers.emplace_back([&pool, p] {
            for (int i = 0; i < kPerProducer; ++i) {
                pool.pushTask(std::make_unique<Frame>(Frame{p, i}));
            }
        });
    }

    std::vector<int> nextExpected(kProducers, 0);
    int received = 0;
    bool inOrder = true;
    // The loop ends on the count of 20000 records, not on null, since null only means the queue is
    // empty at this moment.
    while (received < kProducers * kPerProducer) {
        const std::unique_ptr<Frame> frame = pool.popTask();
        if (!frame) {
            std::this_thread::yield();
            continue;
        }
        // A mistake is remembered and reported after the joins; leaving the test early would
        // destroy joinable threads, which ends the program.
        inOrder = inOrder && frame->sequence == nextExpected[frame->producer];
        nextExpected[frame->producer] = frame->sequence + 1;
        ++received;
    }
    for (std::thread& t : producers) {
        t.join();
    }
    EXPECT_TRUE(inOrder);
    EXPECT_EQ(pool.popTask(), nullptr);
    for (int p = 0; p < kProducers; ++p) {
        EXPECT_EQ(nextExpected[p], kPerProducer);
    }
}

}  // namespace
