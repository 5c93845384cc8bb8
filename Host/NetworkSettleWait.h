// The wait before a frame of a run against the local servers until the network has settled:
// every web request has been answered and handed on and, when the run knows its game server, the
// game connection has nothing on the way. Every answer then lands at the same frame of the run
// however slow or loaded the machine is, so waits that end in game time never race the network.
// The wait has a wall-clock limit that only a server that went away reaches; past it the frames
// go on without waiting again (told once), so such a server cannot stop the run.
#pragma once

#include <functional>

class NetworkSettleWait {
public:
    static constexpr double kLimitSeconds = 30.0;

    // `gameNetworkSettled` is the game connection's part of the wait (empty: nothing to wait
    // for); `gaveUp` is told once, with the limit, when a wait outlived it.
    NetworkSettleWait(std::function<bool()> gameNetworkSettled, std::function<void(double limitSeconds)> gaveUp);

    // Returns once the network has settled, at the limit, or at once after a wait gave up.
    void wait();

private:
    bool settled() const;

    std::function<bool()> gameNetworkSettled_;
    std::function<void(double)> gaveUp_;
    bool hasGivenUp_ = false;
};
