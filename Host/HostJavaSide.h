// Plays the Java side for the host: the platform id the app sets at start, and the platform
// SDK, whose login answers with the configured account through the native login callback from a
// thread of its own, as the app does. The answers are given between two frames (the host calls
// `answerPendingCalls` before each), each on its own thread, which the host waits for: the
// callback then always reaches the main thread's queue before the same frame, however the
// threads are scheduled.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace jni {
struct SdkApiScript;
}
class HostTrace;

class HostJavaSide {
public:
    HostJavaSide(const std::string& account, int platform, HostTrace& trace);
    ~HostJavaSide();
    HostJavaSide(const HostJavaSide&) = delete;
    HostJavaSide& operator=(const HostJavaSide&) = delete;

    // Gives the answers asked for since the last call, each from a thread of its own, and waits
    // for those threads.
    void answerPendingCalls();
    // Whether the game asked for something the Java side has not yet answered (the platform's
    // own screen, such as its login, is up meanwhile).
    bool hasPendingCalls() const { return !pending_.empty(); }

private:
    std::shared_ptr<jni::SdkApiScript> script_;
    std::vector<std::function<void()>> pending_;  // main thread only
};
