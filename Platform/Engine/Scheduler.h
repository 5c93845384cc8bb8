// The scheduler: per-frame updates and timed callbacks, each tied to a target (usually a node)
// and run by the director once per frame. Targets can be paused and resumed as a whole. Entries
// may be added or removed from inside any callback: additions take effect from the next frame,
// removals at once (a removed entry that has not run yet this frame does not run).
//
// Order within one frame: per-frame updates by ascending priority (equal priorities in order of
// registration), then timed callbacks in order of registration.
//
// Timing of a timed callback: after `delay` seconds it runs for the first time, then once per
// `interval` seconds (an interval of 0 means every frame); it runs `repeat + 1` times in all, or
// forever with kRepeatForever. When one frame's step spans several intervals the callback runs
// once for each, receiving the interval as its argument (the first run gets the time since it
// was scheduled or last ran).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned kRepeatForever = 0xffffffffu;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Timed callback under (target, key); scheduling an existing pair updates its timing.
    void schedule(const Callback& callback, void* target, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key);
    void schedule(const Callback& callback, void* target, float interval, bool paused, const std::string& key) {
        schedule(callback, target, interval, kRepeatForever, 0.f, paused, key);
    }
    void unschedule(const std::string& key, void* target);
    bool isScheduled(const std::string& key, const void* target) const;

    // One per-frame update per target; scheduling again changes its priority and callback.
    void scheduleUpdate(const Callback& callback, void* target, int priority, bool paused);
    void unscheduleUpdate(void* target);
    bool hasUpdate(const void* target) const;

    void unscheduleAllForTarget(void* target);
    void unscheduleAll();

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(const void* target) const;

    // Scales the step every callback sees (1 by default).
    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

    // Queues a function from any thread; it runs on the main thread at the start of the next
    // update, in order of arrival.
    void performFunctionInMainThread(std::function<void()> function);

    // Steps one frame.
    void update(float dt);

private:
    struct Entry;
    std::vector<std::shared_ptr<Entry>> updates_;
    std::vector<std::shared_ptr<Entry>> timers_;
    std::vector<std::shared_ptr<Entry>> pending_;
    std::vector<const void*> pausedTargets_;
    bool updating_ = false;
    float timeScale_ = 1.f;
    std::uint64_t nextSerial_ = 0;

    std::mutex mainThreadMutex_;
    std::vector<std::function<void()>> mainThreadFunctions_;
};

}  // namespace engine
