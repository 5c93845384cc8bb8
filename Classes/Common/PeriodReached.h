// Whether a timer that adds the frame's dt has reached its period. Steps of 1/60 s add up to a
// little less than a whole second in floats, so the period counts as reached within 0.1 ms: at
// 60 frames a second a one-second period comes every 60 frames, not every 61.
#pragma once

namespace qel {

constexpr float kTimerTolerance = 1e-4f;

inline bool periodReached(float timer, float period) { return timer + kTimerTolerance >= period; }

}  // namespace qel
