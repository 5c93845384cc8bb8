/*
 * Plays animations on numbered tracks, each with a current entry and a queue behind it, and tells
 * listeners when entries start, end, complete or pass an event key. update moves the clocks and
 * makes the reports; apply only reads the resulting times to pose a skeleton, so it follows
 * update. Listeners may change tracks while being called, so advancing an entry goes on only while
 * isCurrent still holds.
 */
#include "Skeleton/AnimationState.h"

#include <algorithm>
#include <cmath>

#include "Engine/Log.h"
#include "Skeleton/Skeleton.h"

namespace engine::skel {

// A time below zero shows the start. With a duration of 2 and a time of 5, a looping entry gives 1
// and any other stays at 2.
float TrackEntry::getAnimationTime() const {
    const double duration = animation_->duration;
    if (time_ <= 0 || duration <= 0) return 0.f;
    if (!loop_) return static_cast<float>(std::min(time_, duration));
    return static_cast<float>(std::fmod(time_, duration));
}

AnimationState::AnimationState(const SkeletonData& data) : data_(data) {}

const Animation* AnimationState::findAnimation(const std::string& animationName, int trackIndex) const {
    if (trackIndex < 0) {
        logLine(LogLevel::Error, "skeleton", "%s: track %d is not a track", data_.name.c_str(), trackIndex);
        return nullptr;
    }
    const Animation* animation = data_.findAnimation(animationName);
    if (animation == nullptr) {
        logLine(LogLevel::Error, "skeleton", "%s: no animation \"%s\"", data_.name.c_str(), animationName.c_str());
    }
    return animation;
}

const TrackEntry* AnimationState::setAnimation(int trackIndex, const std::string& animationName, bool loop) {
    const Animation* animation = findAnimation(animationName, trackIndex);
    if (animation == nullptr) return nullptr;
    Track& track = tracks_[trackIndex];
    // Emptied before makeCurrent, whose listeners may queue entries of their own; clearing
    // afterwards would drop those.
    track.queue.clear();
    EntryPtr entry(new TrackEntry(trackIndex, *animation, loop, 0.f));
    makeCurrent(track, entry);
    return entry.get();
}

const TrackEntry* AnimationState::addAnimation(int trackIndex, const std::string& animationName, bool loop,
                                               float delay) {
    const Animation* animation = findAnimation(animationName, trackIndex);
    if (animation == nullptr) return nullptr;
    Track& track = tracks_[trackIndex];
    // The delay runs from the moment the entry becomes current, since queued entries are not
    // advanced.
    EntryPtr entry(new TrackEntry(trackIndex, *animation, loop, std::max(delay, 0.f)));
    if (track.current == nullptr) {
        makeCurrent(track, entry);
    } else {
        track.queue.push_back(entry);
    }
    return entry.get();
}

void AnimationState::clearTrack(int trackIndex) {
    const auto found = tracks_.find(trackIndex);
    if (found == tracks_.end()) return;
    found->second.queue.clear();
    endCurrent(found->second);
}

void AnimationState::clearTracks() {
    // Copied first, because an "end" listener may add a track while the loop runs.
    std::vector<int> indices;
    for (const auto& [index, track] : tracks_) indices.push_back(index);
    for (const int index : indices) clearTrack(index);
}

const TrackEntry* AnimationState::getCurrent(int trackIndex) const {
    const auto found = tracks_.find(trackIndex);
    return found == tracks_.end() ? nullptr : found->second.current.get();
}

std::size_t AnimationState::getQueueLength(int trackIndex) const {
    const auto found = tracks_.find(trackIndex);
    return found == tracks_.end() ? 0 : found->second.queue.size();
}

bool AnimationState::isCurrent(const EntryPtr& entry) const {
    const auto found = tracks_.find(entry->trackIndex_);
    return found != tracks_.end() && found->second.current == entry;
}

void AnimationState::makeCurrent(Track& track, EntryPtr entry) {
    // An "end" listener may have set something else meanwhile; that ends too.
    while (track.current != nullptr) endCurrent(track);
    track.current = entry;
    report({ReportKind::Start, std::move(entry)});
}

void AnimationState::endCurrent(Track& track) {
    if (track.current == nullptr) return;
    EntryPtr ended = std::move(track.current);
    // Cleared before the report, so addAnimation called from an "end" listener starts its entry at
    // once instead of queuing it.
    track.current = nullptr;
    report({ReportKind::End, std::move(ended)});
}

void AnimationState::update(float dt) {
    const double step = static_cast<double>(dt) * std::max(timeScale_, 0.f);
    // A snapshot, because listeners may change tracks_ during the pass. An entry that a listener
    // has ended by its turn is skipped.
    std::vector<EntryPtr> entries;
    for (const auto& [index, track] : tracks_) {
        if (track.current != nullptr) entries.push_back(track.current);
    }
    for (EntryPtr& entry : entries) {
        if (isCurrent(entry)) advance(entry, step);
    }
}

// Spends step on the entry and hands what is left at its end to the next in the queue. With a
// length of 1, a time of 0.9 and a step of 0.3, the entry completes at 1 and the next gets 0.2.
void AnimationState::advance(EntryPtr entry, double step) {
    while (isCurrent(entry)) {
        Track& track = tracks_[entry->trackIndex_];
        const auto takeOver = [&](double rest) {
            // Taken off the queue before makeCurrent, whose listeners may clear or refill it.
            EntryPtr next = track.queue.front();
            track.queue.erase(track.queue.begin());
            makeCurrent(track, next);
            entry = std::move(next);
            step = rest;
        };
        if (entry->completed_) {
            if (track.queue.empty()) {
                entry->time_ += step;
                return;
            }
            takeOver(step);
            continue;
        }
        double from = entry->time_;
        const double to = from + step;
        if (to < 0) {  // still waiting for its delay
            entry->time_ = to;
            return;
        }
        bool inclusive = false;
        // The first stretch starts at 0 and includes it: going from -0.1 to 0.2 reports a key at
        // 0.
        if (!entry->begun_) {
            from = std::max(from, 0.0);
            inclusive = true;
            entry->begun_ = true;
        }
        const double duration = entry->animation_->duration;
        int loopsThisUpdate = 0;
        bool handedOver = false;
        while (true) {
            // time_ runs on across loops, while keys are timed within one. With a length of 2 and
            // 3 loops done, a time of 7.5 is 1.5 into the loop that starts at 6.
            const double loopStart = duration > 0 ? entry->loops_ * duration : 0.0;
            const double loopEnd = loopStart + duration;
            if (duration > 0 && to < loopEnd) {
                if (!reportKeys(entry, from - loopStart, to - loopStart, inclusive)) return;
                entry->time_ = to;
                return;
            }
            if (!reportKeys(entry, from - loopStart, duration, inclusive)) return;
            ++entry->loops_;
            // For an entry of no length loopEnd is 0, so from keeps the time from jumping back.
            entry->time_ = std::max(loopEnd, from);
            report({ReportKind::Complete, entry, entry->loops_});
            if (!isCurrent(entry)) return;
            const double rest = to - entry->time_;
            if (!track.queue.empty()) {
                takeOver(rest);
                handedOver = true;
                break;
            }
            if (!entry->loop_) {
                entry->completed_ = true;
                entry->time_ = to;
                return;
            }
            if (duration <= 0) {  // a looping entry of no length completes once per update
                entry->time_ = to;
                return;
            }
            if (++loopsThisUpdate >= kMaxLoopsPerUpdate) {
                // Past the limit, whole loops are counted without reports: a length of 0.5 and a
                // rest of 1.7 skip 3. The bound keeps the cast within an int.
                const double skipped = std::floor(rest / duration);
                entry->loops_ += static_cast<int>(std::min(skipped, 1e9));
                entry->time_ = to;
                return;
            }
            from = loopEnd;
            inclusive = true;
        }
        if (!handedOver) return;
    }
}

// Events must be in time order, since the search stops at the first one past to. An exclusive from
// skips a key already reported: 0.5 to 1 reports a key at 1 but not at 0.5. False means the entry
// is no longer current and the caller must stop.
bool AnimationState::reportKeys(const EntryPtr& entry, double from, double to, bool inclusive) {
    for (const Event& event : entry->animation_->events) {
        const double time = event.time;
        if (time > to) break;
        if (time < from || (time == from && !inclusive)) continue;
        report({ReportKind::Event, entry, entry->loops_, &event});
        if (!isCurrent(entry)) return false;
    }
    return true;
}

void AnimationState::report(Report report) {
    // A report made inside a listener only joins the list; the outermost call delivers it later.
    // Listeners thus hear reports in the order they were made, though the track may already have
    // moved on.
    pending_.push_back(std::move(report));
    if (delivering_) return;
    delivering_ = true;
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        const Report next = pending_[i];  // a copy: listeners may queue more reports
        deliver(next);
    }
    pending_.clear();
    delivering_ = false;
}

void AnimationState::deliver(const Report& report) {
    // Listeners are copied before the call so that one may replace itself.
    switch (report.kind) {
        case ReportKind::Start:
            if (EntryListener listener = onStart_) listener(*report.entry);
            break;
        case ReportKind::End:
            if (EntryListener listener = onEnd_) listener(*report.entry);
            break;
        case ReportKind::Complete:
            if (CompleteListener listener = onComplete_) listener(*report.entry, report.loopCount);
            break;
        case ReportKind::Event:
            if (EventListener listener = onEvent_) listener(*report.entry, *report.event);
            break;
    }
}

void AnimationState::apply(Skeleton& skeleton) const {
    skeleton.setBonesToSetupPose();
    skeleton.setSlotsToSetupPose();
    for (const auto& [index, track] : tracks_) {
        const TrackEntry* entry = track.current.get();
        // An entry still waiting for its delay adds nothing to the pose; a time of exactly 0 is
        // applied.
        if (entry != nullptr && entry->time_ >= 0) skeleton.applyAnimation(*entry->animation_, entry->getAnimationTime());
    }
    skeleton.updateWorldTransform();
}

}  // namespace engine::skel
