/*
 * Drives the clock from the frame number and holds each frame back until the network has settled.
 */
#include "FixedStepPacer.h"

#include <cmath>

#include "Engine/System.h"
#include "HostTrace.h"
#include "Net/SocketProxy.h"

FixedStepPacer::FixedStepPacer(std::int64_t startSeconds, double step, std::function<bool()> networkSettled,
                               HostTrace& trace)
    : startSeconds_(startSeconds),
      step_(step),
      settle_(std::move(networkSettled), [&trace](double limitSeconds) {
          trace.line("the network did not settle within %.0f s; the frames go on without waiting for it",
                     limitSeconds);
      }) {
    engine::sys::setFixedTime(startSeconds_);
}

void followSimulatedTime(std::int64_t startSeconds, double step, long frame) {
    // Frame 91 at 1/60 s gives 1,500,000 microseconds: one whole second and 500,000 left over.
    const auto elapsedMicros = static_cast<std::int64_t>(std::llround(static_cast<double>(frame - 1) * step * 1e6));
    engine::sys::setFixedTime(startSeconds + elapsedMicros / 1000000, elapsedMicros % 1000000);
}

void FixedStepPacer::beforeFrame(long frame) {
    followSimulatedTime(startSeconds_, step_, frame);
    settle_.wait();
    // Asks first, so that pacing alone never creates the connection.
    if (SocketProxy::hasInstance()) SocketProxy::instance()->markFrameStart();
}
