// Plays animations of one skeleton on numbered tracks and reports what happens to the game
// through four listeners: start, end, complete and named events. Battles are timed by these
// reports, so their moments are exact and independent of the frame rate:
//
// Tracks and entries
// - A track (any index >= 0) has a current entry and a queue. setAnimation replaces the current
//   entry (the old one is reported "end") and drops the queue; addAnimation appends to the queue,
//   or, on an empty track, becomes the current entry at once.
// - An entry's clock starts at -delay and advances by each update's step times the time scale
//   (negative scales count as 0). While it is negative the entry waits and poses nothing.
// - An entry set from inside a listener while an update runs starts advancing at the next update.
// - The pose after an update is the setup pose with every track's current entry applied in
//   ascending track order (a later track's keys win); a completed non-looping entry holds its
//   last pose.
//
// Events and completion (t is the entry's clock, d the animation's duration)
// - A key at time k of loop n (counting from 0) happens at t = n * d + k. An update that moves
//   the clock from t0 to t1 reports the keys with t0 < t <= t1, and the entry's first update
//   after its clock reaches 0 also reports the keys at exactly 0 of loop 0, so a key at time 0
//   fires (even in an update of step 0).
// - Completion happens at t = (n + 1) * d for every loop n of a looping entry, and once at t = d
//   for a non-looping one; it is reported with the number of completed loops (1 for the first).
//   At one instant, the keys of the ending loop come first, then "complete", then the next loop's
//   keys at time 0. One large step reports every loop it crosses, in order (at most
//   kMaxLoopsPerUpdate loops; further loops are skipped silently to protect against bad data).
//   A looping entry of duration 0 completes once per update.
// - Keys after the duration never fire; the reader refuses them.
//
// Queue
// - A queued entry takes over when the entry before it completes (at the end of its duration, or
//   at the end of the current loop when it loops): the old entry is reported "end", the new one
//   "start", and the new one's clock starts at -delay and goes on with the rest of the step. An
//   entry queued after a non-looping entry that has already completed takes over at the next update.
//
// Start and end
// - "start" is reported when an entry becomes a track's current entry; "end" when a current entry
//   is replaced (setAnimation), cleared (clearTrack, clearTracks) or left for a queued one. Entries
//   dropped from a queue before they ever started are not reported.
//
// Listeners
// - Reports are delivered one at a time, in the order they happen. A listener may call anything
//   here, including setAnimation, addAnimation and clearTracks on its own track: reports this
//   causes are delivered after the running listener returns, and the entry whose report was being
//   delivered stops advancing (none of its later keys or loops are reported) once it is no longer
//   current. The state must not be destroyed from inside its own listeners (the node guards this).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Skeleton/SkeletonData.h"

namespace engine::skel {

class Skeleton;

class TrackEntry {
public:
    int getTrackIndex() const { return trackIndex_; }
    const Animation& getAnimation() const { return *animation_; }
    const std::string& getAnimationName() const { return animation_->name; }
    bool getLoop() const { return loop_; }
    float getDelay() const { return delay_; }
    // The clock (seconds since playback began, negative while waiting) and the completed loops.
    double getTrackTime() const { return time_; }
    int getLoopCount() const { return loops_; }
    // Time within the animation that is posed: the clock folded into one loop.
    float getAnimationTime() const;

private:
    friend class AnimationState;
    TrackEntry(int trackIndex, const Animation& animation, bool loop, float delay)
        : trackIndex_(trackIndex), animation_(&animation), loop_(loop), delay_(delay), time_(-delay) {}

    int trackIndex_;
    const Animation* animation_;
    bool loop_;
    float delay_;
    double time_;
    int loops_ = 0;
    bool begun_ = false;  // keys at time 0 of loop 0 have been reported
    bool completed_ = false;  // a non-looping entry reached its end
};

class AnimationState {
public:
    static constexpr int kMaxLoopsPerUpdate = 1000;

    using EntryListener = std::function<void(const TrackEntry&)>;
    using CompleteListener = std::function<void(const TrackEntry&, int loopCount)>;
    using EventListener = std::function<void(const TrackEntry&, const Event&)>;

    explicit AnimationState(const SkeletonData& data);
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    // Null (logged, nothing changes) for an unknown animation or a negative track.
    const TrackEntry* setAnimation(int trackIndex, const std::string& animationName, bool loop);
    const TrackEntry* addAnimation(int trackIndex, const std::string& animationName, bool loop, float delay);
    void clearTrack(int trackIndex);
    void clearTracks();  // ascending track order
    const TrackEntry* getCurrent(int trackIndex) const;
    std::size_t getQueueLength(int trackIndex) const;

    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

    // Advances every track by dt * time scale, reporting what happens on the way.
    void update(float dt);
    // Poses the skeleton: setup pose, then the current entries in ascending track order, then
    // world transforms.
    void apply(Skeleton& skeleton) const;

    // One listener of each kind; setting one replaces the previous (an empty function removes it).
    void setStartListener(EntryListener listener) { onStart_ = std::move(listener); }
    void setEndListener(EntryListener listener) { onEnd_ = std::move(listener); }
    void setCompleteListener(CompleteListener listener) { onComplete_ = std::move(listener); }
    void setEventListener(EventListener listener) { onEvent_ = std::move(listener); }

private:
    using EntryPtr = std::shared_ptr<TrackEntry>;
    struct Track {
        EntryPtr current;
        std::vector<EntryPtr> queue;
    };
    enum class ReportKind { Start, End, Complete, Event };
    struct Report {
        ReportKind kind;
        EntryPtr entry;
        int loopCount = 0;
        const Event* event = nullptr;
    };

    const Animation* findAnimation(const std::string& animationName, int trackIndex) const;
    bool isCurrent(const EntryPtr& entry) const;
    void makeCurrent(Track& track, EntryPtr entry);
    void endCurrent(Track& track);
    void advance(EntryPtr entry, double step);
    // Reports the keys with from < time <= to (from inclusive when `inclusive`); false when the
    // entry stopped being current on the way.
    bool reportKeys(const EntryPtr& entry, double from, double to, bool inclusive);
    // Queues a report and, unless a delivery is already running, delivers everything queued.
    void report(Report report);
    void deliver(const Report& report);

    const SkeletonData& data_;
    std::map<int, Track> tracks_;
    float timeScale_ = 1.f;
    std::vector<Report> pending_;
    bool delivering_ = false;

    EntryListener onStart_;
    EntryListener onEnd_;
    CompleteListener onComplete_;
    EventListener onEvent_;
};

}  // namespace engine::skel
