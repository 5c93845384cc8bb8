// The one seam between the game and the machine's clock and random numbers. Everything that reads
// wall-clock time (`time`, `gettimeofday`, `localtime`) or draws a random number (the `lrand48`
// stream and the engine's uniform [0, 1] stream) goes through here, so tests can fix them.
// Production reads the real clock and seeds both streams from the system's entropy source.
//
// Both streams are the 48-bit linear congruential generator of the POSIX `lrand48` family, each
// with its own state: `lrand48` gives 31-bit values, `random01` gives lrand48-style values times
// 2^-31 in single precision (so 1.0 is possible by rounding, as the game expects and clamps).
//
// Thread safety: every function may be called from any thread. The clock is lock-free; the random
// streams take a short lock.
#pragma once

#include <cstdint>
#include <ctime>
#include <initializer_list>
#include <sys/time.h>

namespace engine {
namespace sys {

// Seconds since the epoch; also stored into `out` when it is not null.
std::time_t time(std::time_t* out = nullptr);
// Seconds and microseconds since the epoch; returns 0 (the POSIX success value).
int gettimeofday(timeval* out);
// Broken-down local time of `t`; false (and `out` untouched) when `t` cannot be converted.
bool localtime(std::time_t t, std::tm* out);
// Milliseconds since the epoch from `gettimeofday` (seconds x 1000 + microseconds / 1000).
int64_t currentMillis();

// The `lrand48` stream: non-negative values below 2^31.
long lrand48();
void srand48(long seed);

// The engine's uniform random number in [0, 1] (single precision; 1.0 is possible).
float random01();
void seedRandom01(long seed);
// The same number under the name the game's code uses for it.
inline float rand_0_1() { return random01(); }

// --- Test controls ----------------------------------------------------------------------------

// Freezes the clock at the given time; it moves only through `advanceTime`.
void setFixedTime(int64_t seconds, int64_t micros = 0);
// Moves a frozen clock forward (or back, with a negative step). No effect on the real clock.
void advanceTime(int64_t seconds, int64_t micros = 0);
// Back to the real clock.
void useRealTime();
bool isTimeFixed();

// Makes `localtime` independent of the machine's time zone: local time = UTC + offset.
void setLocalTimeOffset(int32_t secondsEastOfUtc);
void useSystemTimeZone();

// Values handed out, in order, by the next calls before the stream itself is used again.
// Lets a test force an exact draw (for example the largest `lrand48` value, 2^31 - 1).
void queueLrand48(std::initializer_list<long> values);
void queueRandom01(std::initializer_list<float> values);

// Back to a known state: real clock, system time zone, empty queues and both streams seeded with
// fixed seeds, so a test that does not seed still draws the same numbers every run.
void reset();

}  // namespace sys
}  // namespace engine
