#include "FixedStepPacer.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "Engine/HttpClient.h"
#include "Engine/System.h"
#include "HostTrace.h"
#include "Net/SocketProxy.h"

FixedStepPacer::FixedStepPacer(std::int64_t startSeconds, double step, std::function<bool()> networkSettled,
                               HostTrace& trace)
    : startSeconds_(startSeconds),
      step_(step),
      networkSettled_(std::move(networkSettled)),
      trace_(trace) {
    engine::sys::setFixedTime(startSeconds_);
}

void followSimulatedTime(std::int64_t startSeconds, double step, long frame) {
    const auto elapsedMicros = static_cast<std::int64_t>(std::llround(static_cast<double>(frame - 1) * step * 1e6));
    engine::sys::setFixedTime(startSeconds + elapsedMicros / 1000000, elapsedMicros % 1000000);
}

void FixedStepPacer::beforeFrame(long frame) {
    followSimulatedTime(startSeconds_, step_, frame);
    settle();
    if (SocketProxy::hasInstance()) SocketProxy::instance()->markFrameStart();
}

void FixedStepPacer::settle() {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point limit = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                       std::chrono::duration<double>(kSettleLimitSeconds));
    for (;;) {
        if (gaveUp_) return;
        const bool webSettled = engine::HttpClient::getInstance()->pendingCount() == 0;
        if (webSettled && (!networkSettled_ || networkSettled_())) {
            return;
        }
        if (Clock::now() > limit) {
            gaveUp_ = true;
            trace_.line("the network did not settle within %.0f s; the frames go on without waiting for it",
                        kSettleLimitSeconds);
            return;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
}
