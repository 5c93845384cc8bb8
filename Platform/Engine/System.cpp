/*
 * Supplies time and random numbers that can be switched between real and controlled sources. Clock
 * reads go through nowMicros, which picks the frozen count or the system clock by an atomic flag;
 * local time has a flag and offset of its own. Each of the two random streams pairs a generator
 * with a queue of forced values, and a draw empties the queue before it steps the generator. One
 * mutex guards both streams and both queues.
 */
#include "Engine/System.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <random>

namespace engine {
namespace sys {
namespace {

constexpr int64_t kMicrosPerSecond = 1000000;

// Clock state. A frozen clock is one atomic count of microseconds since the epoch.
std::atomic<bool> g_timeFixed{false};
std::atomic<int64_t> g_fixedMicros{0};
std::atomic<bool> g_offsetFixed{false};
std::atomic<int32_t> g_localOffset{0};

int64_t realMicros() {
    timeval now{};
    ::gettimeofday(&now, nullptr);
    return static_cast<int64_t>(now.tv_sec) * kMicrosPerSecond + now.tv_usec;
}

int64_t nowMicros() {
    // The acquire load pairs with the release store in setFixedTime: a reader that sees the flag
    // set also sees the time stored before it.
    if (g_timeFixed.load(std::memory_order_acquire)) return g_fixedMicros.load(std::memory_order_acquire);
    return realMicros();
}

// The POSIX 48-bit generator: X' = (a X + c) mod 2^48, output the top 31 bits.
class Rand48 {
public:
    // The state stays within 48 bits from here on, because the constructor, seed and next each
    // apply the mask.
    explicit Rand48(uint64_t state) : state_(state & kMask) {}

    void seed(long value) {
        // As srand48: the high 32 bits of the state are the seed's low 32 bits, then 0x330E.
        state_ = ((static_cast<uint64_t>(static_cast<uint32_t>(value)) << 16) | 0x330Eu) & kMask;
    }
    long next() {
        // The product can pass 64 bits, but unsigned arithmetic wraps modulo 2^64, which leaves
        // the low 48 bits correct. After seed(0) the first value returned is 366850414.
        state_ = (kMultiplier * state_ + kIncrement) & kMask;
        return static_cast<long>(state_ >> 17);
    }

private:
    static constexpr uint64_t kMask = (uint64_t{1} << 48) - 1;
    static constexpr uint64_t kMultiplier = 0x5DEECE66Dull;
    static constexpr uint64_t kIncrement = 0xB;
    uint64_t state_;
};

// The state POSIX gives an unseeded lrand48, and a second fixed state for the uniform stream.
constexpr uint64_t kDefaultLrandState = 0x1234ABCD330Eull;
constexpr uint64_t kDefaultUniformState = 0x5EED0001330Eull;

struct RandomStreams {
    std::mutex mutex;
    Rand48 lrand{kDefaultLrandState};
    Rand48 uniform{kDefaultUniformState};
    std::deque<long> lrandQueue;
    std::deque<float> uniformQueue;

    RandomStreams() {
        // Production: real randomness. Tests call reset() for fixed seeds.
        std::random_device device;
        lrand.seed(static_cast<long>(device()));
        uniform.seed(static_cast<long>(device()));
    }
};

RandomStreams& streams() {
    // Built on first use; the language makes this initialisation safe when several threads arrive
    // at once.
    static RandomStreams instance;
    return instance;
}

// Floats just below 2^31 are 128 apart, so values from 2147483584 up round to 2^31 and give
// exactly 1.0.
float toUnit(long value) { return static_cast<float>(value) * (1.0f / 2147483648.0f); }

}  // namespace

std::time_t time(std::time_t* out) {
    const std::time_t seconds = static_cast<std::time_t>(nowMicros() / kMicrosPerSecond);
    if (out) *out = seconds;
    return seconds;
}

int gettimeofday(timeval* out) {
    if (!out) return 0;
    const int64_t micros = nowMicros();
    int64_t seconds = micros / kMicrosPerSecond;
    int64_t rest = micros % kMicrosPerSecond;
    // Division truncates toward zero, so -1 microsecond gives 0 seconds and -1 left over; this
    // turns it into -1 second and 999999 microseconds, keeping tv_usec in 0 to 999999.
    if (rest < 0) {  // a fixed time before the epoch
        rest += kMicrosPerSecond;
        --seconds;
    }
    out->tv_sec = static_cast<time_t>(seconds);
    out->tv_usec = static_cast<suseconds_t>(rest);
    return 0;
}

bool localtime(std::time_t t, std::tm* out) {
    if (!out) return false;
    std::tm result{};
    if (g_offsetFixed.load(std::memory_order_acquire)) {
        // Shifting the time and then converting it as UTC gives the wanted local fields: with an
        // offset of 3600, time 0 becomes 01:00:00 on 1 January 1970.
        const std::time_t shifted = t + g_localOffset.load(std::memory_order_acquire);
        if (!::gmtime_r(&shifted, &result)) return false;
        result.tm_isdst = 0;
    } else if (!::localtime_r(&t, &result)) {
        return false;
    }
    *out = result;
    return true;
}

int64_t currentMillis() {
    timeval now{};
    gettimeofday(&now);
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_usec / 1000;
}

long lrand48() {
    RandomStreams& s = streams();
    std::lock_guard<std::mutex> lock(s.mutex);
    // A queued value is returned as it was given, with no range check, and leaves the generator's
    // state alone, so the seeded sequence later goes on where it stopped.
    if (!s.lrandQueue.empty()) {
        const long value = s.lrandQueue.front();
        s.lrandQueue.pop_front();
        return value;
    }
    return s.lrand.next();
}

void srand48(long seed) {
    RandomStreams& s = streams();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Reseeding does not clear the queue; values still waiting there are handed out first.
    s.lrand.seed(seed);
}

float random01() {
    RandomStreams& s = streams();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.uniformQueue.empty()) {
        const float value = s.uniformQueue.front();
        s.uniformQueue.pop_front();
        return value;
    }
    return toUnit(s.uniform.next());
}

void seedRandom01(long seed) {
    RandomStreams& s = streams();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.uniform.seed(seed);
}

void setFixedTime(int64_t seconds, int64_t micros) {
    // The time is stored before the flag, so a reader never finds the clock frozen with the time
    // not yet set.
    g_fixedMicros.store(seconds * kMicrosPerSecond + micros, std::memory_order_release);
    g_timeFixed.store(true, std::memory_order_release);
}

void advanceTime(int64_t seconds, int64_t micros) {
    if (!g_timeFixed.load(std::memory_order_acquire)) return;
    // A single atomic add, so steps made by several threads at once all count.
    g_fixedMicros.fetch_add(seconds * kMicrosPerSecond + micros, std::memory_order_acq_rel);
}

void useRealTime() { g_timeFixed.store(false, std::memory_order_release); }

bool isTimeFixed() { return g_timeFixed.load(std::memory_order_acquire); }

void setLocalTimeOffset(int32_t secondsEastOfUtc) {
    g_localOffset.store(secondsEastOfUtc, std::memory_order_release);
    g_offsetFixed.store(true, std::memory_order_release);
}

void useSystemTimeZone() { g_offsetFixed.store(false, std::memory_order_release); }

void queueLrand48(std::initializer_list<long> values) {
    RandomStreams& s = streams();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.lrandQueue.insert(s.lrandQueue.end(), values.begin(), values.end());
}

void queueRandom01(std::initializer_list<float> values) {
    RandomStreams& s = streams();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.uniformQueue.insert(s.uniformQueue.end(), values.begin(), values.end());
}

void reset() {
    // Only the flags are cleared. The old fixed time and offset stay stored but unread until the
    // setters replace them.
    useRealTime();
    useSystemTimeZone();
    RandomStreams& s = streams();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.lrandQueue.clear();
    s.uniformQueue.clear();
    s.lrand = Rand48(kDefaultLrandState);
    s.uniform = Rand48(kDefaultUniformState);
}

}  // namespace sys
}  // namespace engine
