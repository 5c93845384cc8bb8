// The pace of a fixed-step run (the host stepping as fast as it can): the clock seam follows the
// simulated time, the start time plus the frames run times the step, so the heartbeat, the hints
// and everything else that reads the clock behave as in a real-time run, only sooner. It also
// lets the network settle before each frame (NetworkSettleWait), then marks the frame's start on
// the game connection, so that an answer arriving while the frame runs is handed on at the next
// frame, never sooner. Every answer then lands at the same frame in every run, and two runs of one
// road and seed are the same.
#pragma once

#include <cstdint>
#include <functional>

#include "NetworkSettleWait.h"

class HostTrace;

// The clock seam at the start of frame `frame` (1 for the first) of a run that began at
// `startSeconds` and steps `step` seconds a frame: computed from the frame count each time, so the
// steps add up without drift.
void followSimulatedTime(std::int64_t startSeconds, double step, long frame);

class FixedStepPacer {
public:
    // `networkSettled` is the game connection's part of the wait (empty: nothing to wait for).
    FixedStepPacer(std::int64_t startSeconds, double step, std::function<bool()> networkSettled, HostTrace& trace);

    // Before frame `frame` (1 for the first): the clock at the start of that frame, the wait,
    // then the mark of the frame's start.
    void beforeFrame(long frame);

private:
    std::int64_t startSeconds_;
    double step_;
    NetworkSettleWait settle_;
};
