/*
 * Polls the web client's pending count and the game connection's own check, sleeping the calling
 * thread between looks until both are clear.
 */
#include "NetworkSettleWait.h"

#include <chrono>
#include <thread>

#include "Engine/HttpClient.h"

NetworkSettleWait::NetworkSettleWait(std::function<bool()> gameNetworkSettled,
                                     std::function<void(double limitSeconds)> gaveUp)
    : gameNetworkSettled_(std::move(gameNetworkSettled)), gaveUp_(std::move(gaveUp)) {}

bool NetworkSettleWait::settled() const {
    return engine::HttpClient::getInstance()->pendingCount() == 0 && (!gameNetworkSettled_ || gameNetworkSettled_());
}

void NetworkSettleWait::wait() {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point limit =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kLimitSeconds));
    // The network is asked before the clock, so a quiet network returns without a sleep; once
    // given up, the flag skips the loop without asking either side.
    while (!hasGivenUp_ && !settled()) {
        if (Clock::now() > limit) {
            hasGivenUp_ = true;
            if (gaveUp_) gaveUp_(kLimitSeconds);
            return;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
}
