// Waiting in tests for what other threads do: engine frames run, with a short pause between them
// so the network thread, the HTTP client's thread and the local servers get their turn, until a
// condition holds. The limit only ends a test whose condition never comes; a passing test never
// reaches it, so it is generous (sanitizer builds run many times slower).
#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "Engine/Director.h"
#include "Engine/Scheduler.h"

namespace testsupport {

constexpr std::chrono::milliseconds kPumpLimit{30000};

// One frame of the whole main loop (scheduler, actions, the running scene).
inline void mainLoopFrame() { engine::Director::getInstance()->mainLoop(1.f / 60); }
// One frame of the scheduler alone (tests without a running scene).
inline void schedulerFrame() { engine::Director::getInstance()->getScheduler()->update(1.f / 60); }

// Runs `frame` until `done` holds; false when the limit passed first.
inline bool pumpUntil(const std::function<bool()>& done, const std::function<void()>& frame = mainLoopFrame,
                      const std::chrono::milliseconds limit = kPumpLimit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace testsupport
