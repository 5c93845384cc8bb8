// The clock and random seam (fixed clock, time zone, both random streams) and the platform log.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "Engine/Log.h"
#include "Engine/System.h"
#include "Engine/support/ServiceTestSupport.h"

namespace {

namespace sys = engine::sys;

// The clock, time zone, random streams and queued values are shared by the whole process.
// Resetting on both sides of a test keeps a fixed clock or a leftover queued value from reaching
// the next one.
class SystemTest : public ::testing::Test {
protected:
    void SetUp() override { sys::reset(); }
    void TearDown() override { sys::reset(); }
};

TEST_F(SystemTest, FixedClockMovesOnlyWhenAdvanced) {
    sys::setFixedTime(1700000000, 250000);
    ASSERT_TRUE(sys::isTimeFixed());
    std::time_t stored = 0;
    EXPECT_EQ(sys::time(&stored), 1700000000);
    EXPECT_EQ(stored, 1700000000);
    timeval tv{};
    EXPECT_EQ(sys::gettimeofday(&tv), 0);
    EXPECT_EQ(tv.tv_sec, 1700000000);
    EXPECT_EQ(tv.tv_usec, 250000);
    EXPECT_EQ(sys::currentMillis(), 1700000000250LL);

    // 250000 + 800000 = 1050000 microseconds, which is one more second and 50000 left over.
    sys::advanceTime(0, 800000);  // carries into the seconds
    sys::gettimeofday(&tv);
    EXPECT_EQ(tv.tv_sec, 1700000001);
    EXPECT_EQ(tv.tv_usec, 50000);
    sys::advanceTime(3600);
    EXPECT_EQ(sys::time(), 1700003601);

    sys::useRealTime();
    EXPECT_FALSE(sys::isTimeFixed());
    // The two clocks are read one after the other and may fall on either side of a second
    // boundary, hence the tolerance of one second.
    EXPECT_LE(std::abs(static_cast<long>(sys::time() - ::time(nullptr))), 1L);
    sys::advanceTime(100000);  // no effect on the real clock
    EXPECT_LE(std::abs(static_cast<long>(sys::time() - ::time(nullptr))), 1L);
}

TEST_F(SystemTest, LocalTimeWithAFixedOffset) {
    // Eight hours after 22:13:20 is 06:13:20 on the next day, so the offset has to move the date
    // as well as the hour.
    sys::setLocalTimeOffset(8 * 3600);
    std::tm tm{};
    ASSERT_TRUE(sys::localtime(1700000000, &tm));  // 2023-11-14 22:13:20 UTC
    EXPECT_EQ(tm.tm_year + 1900, 2023);
    EXPECT_EQ(tm.tm_mon + 1, 11);
    EXPECT_EQ(tm.tm_mday, 15);
    EXPECT_EQ(tm.tm_hour, 6);
    EXPECT_EQ(tm.tm_min, 13);
    EXPECT_EQ(tm.tm_sec, 20);

    sys::useSystemTimeZone();
    std::tm mine{};
    std::tm libc{};
    const std::time_t t = 1700000000;
    // With the system zone the result depends on the machine, so it is compared with libc instead
    // of fixed numbers.
    ASSERT_TRUE(sys::localtime(t, &mine));
    ::localtime_r(&t, &libc);
    EXPECT_EQ(mine.tm_hour, libc.tm_hour);
    EXPECT_EQ(mine.tm_mday, libc.tm_mday);
    EXPECT_FALSE(sys::localtime(t, nullptr));
}

TEST_F(SystemTest, Lrand48StreamMatchesThePosixGenerator) {
    // Zero, a negative seed and the largest 31-bit value are included because the seed's bits go
    // straight into the generator's state. Both generators are seeded alike and must agree draw by
    // draw.
    for (long seed : {0L, 1L, 1700000000L, -5L, 0x7fffffffL}) {
        sys::srand48(seed);
        ::srand48(seed);
        for (int i = 0; i < 50; ++i) ASSERT_EQ(sys::lrand48(), ::lrand48()) << "seed " << seed << " draw " << i;
    }
}

TEST_F(SystemTest, StreamsAreDeterministicAndIndependent) {
    const auto draw = [] {
        std::vector<double> values;
        for (int i = 0; i < 20; ++i) values.push_back(static_cast<double>(sys::lrand48()));
        for (int i = 0; i < 20; ++i) values.push_back(sys::random01());
        return values;
    };
    sys::reset();
    const std::vector<double> first = draw();
    // The second reset must put both streams back at the same start, since the list holds 20 draws
    // from each.
    sys::reset();
    EXPECT_EQ(draw(), first);

    // Drawing uniform numbers does not move the lrand48 stream.
    sys::srand48(42);
    // The first draw after seed 42 is the reference. The stream is seeded again below, and after
    // five uniform draws its first value must still be this one.
    const long a = sys::lrand48();
    sys::srand48(42);
    sys::seedRandom01(7);
    for (int i = 0; i < 5; ++i) sys::random01();
    EXPECT_EQ(sys::lrand48(), a);

    sys::seedRandom01(7);
    const float u = sys::random01();
    sys::seedRandom01(7);
    // Equal values after the same seed show that rand_0_1 draws from the stream that seedRandom01
    // sets.
    EXPECT_EQ(sys::rand_0_1(), u);
    for (int i = 0; i < 1000; ++i) {
        const float value = sys::random01();
        ASSERT_GE(value, 0.f);
        ASSERT_LE(value, 1.f);
    }
}

TEST_F(SystemTest, QueuedValuesComeFirstThenTheStreamGoesOn) {
    sys::srand48(3);
    // This is the stream's first value for seed 3. Seeding again rewinds it, so the third draw
    // below equals it only if the two queued values used up nothing from the stream.
    const long expected = sys::lrand48();
    sys::srand48(3);
    sys::queueLrand48({0x7fffffffL, 0L});
    EXPECT_EQ(sys::lrand48(), 0x7fffffffL);
    EXPECT_EQ(sys::lrand48(), 0L);
    EXPECT_EQ(sys::lrand48(), expected);
    // The largest draw rounds to 1.0 in single precision; callers must clamp.
    EXPECT_EQ(static_cast<float>(0x7fffffffL) * (1.0f / 2147483648.0f), 1.0f);

    sys::queueRandom01({1.0f, 0.25f});
    EXPECT_EQ(sys::random01(), 1.0f);
    EXPECT_EQ(sys::random01(), 0.25f);
    sys::queueRandom01({0.5f});
    sys::reset();
    EXPECT_NE(sys::random01(), 0.5f);  // reset empties the queues
}

TEST(Log, LinesReachTheSinkAboveTheLevel) {
    testsupport::LogCapture log;
    engine::setLogLevel(engine::LogLevel::Info);
    QEL_LOGD("hidden %d", 1);
    QEL_LOGI("count %d of %s", 3, "items");
    // Far longer than a usual format buffer; the "|end" mark after it shows that the tail of the
    // line is kept too.
    const std::string longText(5000, 'x');
    QEL_LOGE("%s|end", longText.c_str());
    // The debug line lies below the Info level and never reaches the sink, which leaves the other
    // two.
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0].text, "count 3 of items");
    EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Info);
    EXPECT_EQ(log.lines()[1].text, longText + "|end");

    engine::setLogLevel(engine::LogLevel::Debug);
    QEL_LOGD("shown");
    // The level is global and outlives this test, unlike the sink, which the capture puts back
    // when it is destroyed.
    engine::setLogLevel(engine::LogLevel::Info);
    EXPECT_EQ(log.lines().back().text, "shown");
}

}  // namespace
