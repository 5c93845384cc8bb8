#include "Engine/Scheduler.h"

#include <algorithm>
#include <iterator>

#include "Engine/Log.h"

namespace engine {
namespace {

// A callback is due when the time it waits for is reached within this margin, so that steps such
// as 0.1 s that add up to an interval with rounding errors still land on it.
constexpr double kDueEpsilon = 1e-6;

// Between frames the run lists are purged once their removed entries outnumber the live ones by
// this many, so that removals cost constant time on average.
constexpr std::size_t kPurgeSlack = 64;

}  // namespace

struct Scheduler::Entry {
    void* target = nullptr;
    std::string key;
    // Shared so that a callback replaced (rescheduled) while it runs stays alive until it returns.
    std::shared_ptr<const Callback> callback;
    bool isUpdate = false;
    int priority = 0;

    double interval = 0;
    double delay = 0;
    unsigned repeat = kRepeatForever;
    unsigned runs = 0;
    double untilDue = 0;      // time left until the next due time (<= 0: due)
    double sinceLastRun = 0;  // time since the previous run, or since scheduling
    std::uint64_t activeFrom = 0;  // first frame in which the entry takes part
    bool removed = false;

    void restartTiming(std::uint64_t firstFrame) {
        runs = 0;
        untilDue = delay > 0 ? delay : interval;
        sinceLastRun = 0;
        activeFrom = firstFrame;
    }
    bool isLastRun() const { return repeat != kRepeatForever && runs >= repeat; }
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

Scheduler::EntryPtr Scheduler::findTimer(const std::string& key, const void* target) const {
    const auto found = byTarget_.find(target);
    if (found == byTarget_.end()) return nullptr;
    for (const EntryPtr& entry : found->second.timers) {
        if (entry->key == key) return entry;
    }
    return nullptr;
}

Scheduler::EntryPtr Scheduler::findUpdate(const void* target) const {
    const auto found = byTarget_.find(target);
    return found == byTarget_.end() ? nullptr : found->second.update;
}

void Scheduler::retire(const EntryPtr& entry) {
    if (entry->removed) return;
    entry->removed = true;
    ++removedInLists_;
    // Between frames nothing runs the callback any more: what it holds goes when this returns, as
    // if the entry were purged at once. During a frame it is kept until the frame ends.
    std::shared_ptr<const Callback> dropped;
    if (!updating_) dropped.swap(entry->callback);
    const auto found = byTarget_.find(entry->target);
    if (found == byTarget_.end()) return;
    TargetEntries& entries = found->second;
    if (entry->isUpdate) {
        if (entries.update == entry) entries.update.reset();
        --liveUpdates_;
    } else {
        auto& timers = entries.timers;
        timers.erase(std::find(timers.begin(), timers.end(), entry));
        --liveTimers_;
    }
    if (!entries.update && entries.timers.empty()) byTarget_.erase(found);
}

void Scheduler::schedule(const Callback& callback, void* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key) {
    if (!callback) {
        QEL_LOGE("Scheduler::schedule: empty callback for key \"%s\"", key.c_str());
        return;
    }
    if (paused) pausedTargets_.insert(target);
    EntryPtr entry = findTimer(key, target);
    if (!entry) {
        entry = std::make_shared<Entry>();
        entry->target = target;
        entry->key = key;
        timers_.push_back(entry);
        byTarget_[target].timers.push_back(entry);
        ++liveTimers_;
    }
    entry->callback = std::make_shared<const Callback>(callback);
    entry->interval = interval > 0 ? interval : 0;
    entry->delay = delay > 0 ? delay : 0;
    entry->repeat = repeat;
    entry->restartTiming(frame_ + 1);
}

void Scheduler::unschedule(const std::string& key, void* target) {
    const EntryPtr entry = findTimer(key, target);
    if (!entry) return;
    retire(entry);
    purgeRemovedWhenWorthIt();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return findTimer(key, target) != nullptr;
}

void Scheduler::scheduleUpdate(const Callback& callback, void* target, int priority, bool paused) {
    if (!callback) {
        QEL_LOGE("Scheduler::scheduleUpdate: empty callback");
        return;
    }
    if (paused) pausedTargets_.insert(target);
    if (const EntryPtr old = findUpdate(target)) retire(old);
    auto entry = std::make_shared<Entry>();
    entry->target = target;
    entry->callback = std::make_shared<const Callback>(callback);
    entry->isUpdate = true;
    entry->priority = priority;
    byTarget_[target].update = entry;
    ++liveUpdates_;
    if (updating_) {
        pending_.push_back(entry);
    } else {
        updates_[priority].push_back(entry);
        purgeRemovedWhenWorthIt();
    }
}

void Scheduler::unscheduleUpdate(void* target) {
    const EntryPtr entry = findUpdate(target);
    if (!entry) return;
    retire(entry);
    purgeRemovedWhenWorthIt();
}

bool Scheduler::hasUpdate(const void* target) const { return findUpdate(target) != nullptr; }

void Scheduler::unscheduleAllForTarget(void* target) {
    const auto found = byTarget_.find(target);
    if (found == byTarget_.end()) return;
    // Copied: retiring the last entry drops the target's record.
    TargetEntries entries = found->second;
    if (entries.update) retire(entries.update);
    for (const EntryPtr& timer : entries.timers) retire(timer);
    purgeRemovedWhenWorthIt();
}

void Scheduler::forgetTarget(const void* target) {
    unscheduleAllForTarget(const_cast<void*>(target));
    pausedTargets_.erase(target);
}

void Scheduler::unscheduleAll() {
    while (!byTarget_.empty()) unscheduleAllForTarget(const_cast<void*>(byTarget_.begin()->first));
}

void Scheduler::pauseTarget(void* target) { pausedTargets_.insert(target); }
void Scheduler::resumeTarget(void* target) { pausedTargets_.erase(target); }
bool Scheduler::isTargetPaused(const void* target) const { return pausedTargets_.count(target) != 0; }

std::size_t Scheduler::getUpdateCount() const { return liveUpdates_; }
std::size_t Scheduler::getTimerCount() const { return liveTimers_; }

void Scheduler::performFunctionInMainThread(std::function<void()> function) {
    if (!function) return;
    std::lock_guard<std::mutex> lock(mainThreadMutex_);
    mainThreadFunctions_.push_back(std::move(function));
}

void Scheduler::runQueuedFunctions() {
    std::vector<std::function<void()>> functions;
    {
        std::lock_guard<std::mutex> lock(mainThreadMutex_);
        functions.swap(mainThreadFunctions_);
    }
    for (const auto& function : functions) function();
}

void Scheduler::mergePending() {
    std::vector<EntryPtr> pending;
    pending.swap(pending_);
    for (const EntryPtr& entry : pending) updates_[entry->priority].push_back(entry);
}

void Scheduler::purgeRemovedWhenWorthIt() {
    if (!updating_ && removedInLists_ > liveUpdates_ + liveTimers_ + kPurgeSlack) purgeRemoved();
}

void Scheduler::purgeRemoved() {
    if (removedInLists_ == 0) return;
    const auto isRemoved = [](const EntryPtr& e) { return e->removed; };
    const auto purge = [&](std::vector<EntryPtr>& list) {
        list.erase(std::remove_if(list.begin(), list.end(), isRemoved), list.end());
    };
    for (auto bucket = updates_.begin(); bucket != updates_.end();) {
        purge(bucket->second);
        bucket = bucket->second.empty() ? updates_.erase(bucket) : std::next(bucket);
    }
    purge(pending_);
    purge(timers_);
    removedInLists_ = 0;
}

void Scheduler::runUpdates(float dt) {
    // Indexed loops: additions go to pending_, so the lists do not change under them.
    for (const auto& bucket : updates_) {
        const std::vector<EntryPtr>& list = bucket.second;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const EntryPtr entry = list[i];
            if (entry->removed || isTargetPaused(entry->target)) continue;
            const std::shared_ptr<const Callback> callback = entry->callback;
            (*callback)(dt);
        }
    }
}

void Scheduler::runTimer(const EntryPtr& entry, float dt) {
    if (entry->removed || entry->activeFrom > frame_ || isTargetPaused(entry->target)) return;
    entry->sinceLastRun += dt;
    entry->untilDue -= dt;
    while (!entry->removed && entry->untilDue <= kDueEpsilon && !isTargetPaused(entry->target)) {
        const bool last = entry->isLastRun();
        const bool everyFrame = entry->interval <= 0;
        const double nextUntilDue = everyFrame ? 0 : entry->untilDue + entry->interval;
        const bool anotherDueNow = !last && !everyFrame && nextUntilDue <= kDueEpsilon;
        double argument = entry->sinceLastRun;
        if (anotherDueNow) {
            // A catch-up run: it happened at its due time, which lies -untilDue before now.
            argument = entry->sinceLastRun + entry->untilDue;
            entry->sinceLastRun = -entry->untilDue;
        } else {
            entry->sinceLastRun = 0;
        }
        entry->untilDue = nextUntilDue;
        ++entry->runs;
        if (last) retire(entry);
        const std::uint64_t serialBefore = entry->activeFrom;
        const std::shared_ptr<const Callback> callback = entry->callback;
        (*callback)(static_cast<float>(argument));
        // Rescheduled from inside its callback: the new timing starts next frame.
        if (entry->activeFrom != serialBefore || everyFrame) break;
    }
}

void Scheduler::runTimers(float dt) {
    // Timers added during the frame are appended but inactive until the next frame.
    const std::size_t count = timers_.size();
    for (std::size_t i = 0; i < count && i < timers_.size(); ++i) {
        const EntryPtr entry = timers_[i];
        runTimer(entry, dt);
    }
}

void Scheduler::update(float dt) {
    if (updating_) {
        QEL_LOGE("Scheduler::update called from inside a scheduled callback; ignored");
        return;
    }
    if (dt < 0) dt = 0;
    dt *= timeScale_;
    ++frame_;
    updating_ = true;
    mergePending();
    runQueuedFunctions();
    runUpdates(dt);
    runTimers(dt);
    updating_ = false;
    purgeRemoved();
}

}  // namespace engine
