// The scheduler: per-frame updates and timed callbacks, each tied to a target (usually a node)
// and run by the director once per frame. Targets can be paused and resumed as a whole. Entries
// may be added or removed from inside any callback: additions take effect from the next frame,
// removals at once (a removed entry that has not run yet this frame does not run).
//
// Order within one frame: functions queued from other threads (in order of arrival), then per-frame
// updates by ascending priority (equal priorities in order of registration), then timed callbacks
// in order of registration. Rescheduling an existing key keeps its place in that order.
//
// Timing of a timed callback: after `delay` seconds (with no delay: after one interval) it runs
// for the first time, then once per `interval` seconds (an interval of 0 means every frame); it
// runs `repeat + 1` times in all, or forever with kRepeatForever. The phase never drifts: the due
// times are delay, delay + interval, delay + 2 x interval ... from the moment of scheduling, and a
// callback is due when the time it waits for is reached within a microsecond. When one frame's
// step spans several due times the callback runs once for each (catch-up). Each run receives the
// time since the previous run (or since scheduling): catch-up runs are taken to happen at their
// due times, so they receive the interval (the first the time up to its due time), and the
// frame's last run receives the time from the run before it to now. The sum of the arguments is
// thus the time that has passed up to the last run.
//
// The time scale multiplies every step before anything sees it. Paused targets keep their
// entries; their time does not advance while paused.
//
// Scheduling with `paused` true pauses the target (a node that is not running schedules paused);
// false leaves the target's state as it is. A target's paused state lasts until it is resumed or
// forgotten (`forgetTarget`, which nodes call when they are destroyed, so a later object at the
// same address starts afresh).
//
// Every lookup by target (scheduling, unscheduling, pausing, forgetting) takes constant time, so
// building and tearing down scenes of many nodes grows linearly with their number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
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

    // Removes every entry of the target (its paused state stays).
    void unscheduleAllForTarget(void* target);
    void unscheduleAll();
    // Removes every entry of the target and its paused state.
    void forgetTarget(const void* target);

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

    // Counts (tests and the host's trace).
    std::size_t getUpdateCount() const;
    std::size_t getTimerCount() const;

private:
    struct Entry;
    using EntryPtr = std::shared_ptr<Entry>;
    // The live entries of one target, found by address in constant time.
    struct TargetEntries {
        EntryPtr update;
        std::vector<EntryPtr> timers;  // a target has a few keys; searched by key
    };

    void runQueuedFunctions();
    void mergePending();
    void runUpdates(float dt);
    void runTimers(float dt);
    void runTimer(const EntryPtr& entry, float dt);
    // Marks a live entry removed and drops it from the index; the run lists let go of it later.
    void retire(const EntryPtr& entry);
    void purgeRemovedWhenWorthIt();
    void purgeRemoved();
    EntryPtr findTimer(const std::string& key, const void* target) const;
    EntryPtr findUpdate(const void* target) const;

    // Run lists. They may hold removed entries (skipped when running), which are purged at the end
    // of every frame and, between frames, once they outnumber the live ones.
    std::map<int, std::vector<EntryPtr>> updates_;  // by priority, each in order of registration
    std::vector<EntryPtr> timers_;   // in order of registration
    std::vector<EntryPtr> pending_;  // updates registered during a frame, merged at the next
    std::unordered_map<const void*, TargetEntries> byTarget_;
    std::unordered_set<const void*> pausedTargets_;
    std::size_t liveUpdates_ = 0;
    std::size_t liveTimers_ = 0;
    std::size_t removedInLists_ = 0;
    bool updating_ = false;
    float timeScale_ = 1.f;
    std::uint64_t frame_ = 0;

    std::mutex mainThreadMutex_;
    std::vector<std::function<void()>> mainThreadFunctions_;
};

}  // namespace engine
