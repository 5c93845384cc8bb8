// The clock and random seam read from several threads at once, as the network thread does.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "Engine/Log.h"
#include "Engine/System.h"

namespace {

namespace sys = engine::sys;

// Four readers use the clock and both random streams while the main thread moves the clock. They
// report through one atomic flag, which is checked after the joins.
TEST(SystemThreaded, ClockAndStreamsAreSafeAcrossThreads) {
    sys::reset();
    sys::setFixedTime(1000);
    std::atomic<bool> bad{false};
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t) {
        readers.emplace_back([&bad] {
            for (int i = 0; i < 2000; ++i) {
                timeval tv{};
                sys::gettimeofday(&tv);
                // The clock starts at second 1000 and only moves forward, and microseconds must
                // stay below one million even when a read meets a carry.
                if (tv.tv_sec < 1000 || tv.tv_usec < 0 || tv.tv_usec >= 1000000) bad = true;
                if (sys::lrand48() < 0) bad = true;
                const float u = sys::random01();
                if (u < 0.f || u > 1.f) bad = true;
                if (i % 500 == 0) engine::logLine(engine::LogLevel::Debug, "test", "tick %d", i);
            }
        });
    }
    // 1000 steps of 1000 microseconds make exactly one second, so a lost step would leave the
    // clock short of 1001.
    for (int i = 0; i < 1000; ++i) sys::advanceTime(0, 1000);
    for (std::thread& reader : readers) reader.join();
    EXPECT_FALSE(bad);
    EXPECT_EQ(sys::time(), 1001);
    sys::reset();
}

}  // namespace
