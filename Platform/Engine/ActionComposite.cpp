/*
 * Runs actions as parts of a larger one. Each composite turns its progress or elapsed time into a
 * local time, starts its parts on its own target, drives them through update alone, and finishes a
 * part with update(1) followed by stop; the step and isDone of a part are not used. A part's
 * update may run code that stops or restarts the composite, so the loops remember the run id and
 * return once it has changed, before touching state that belongs to another run.
 */
#include "Engine/ActionComposite.h"

#include <algorithm>
#include <cmath>

#include "Engine/ActionInterval.h"
#include "Engine/Log.h"

namespace engine {

namespace {

// Time within a composite of the given duration at progress t.
float timeAt(float t, float duration) {
    // At t = 1 the duration is returned as stored, so no rounding can leave the last part short;
    // progress outside 0 to 1, as from an ease, is clamped.
    return t >= 1.f ? duration : clampProgress(t) * duration;
}

// Whether `time` has reached `boundary`, allowing for float sums of frame steps.
bool reached(float time, float boundary) { return time >= boundary - kTimeTolerance; }

std::vector<RefPtr<FiniteTimeAction>> keepParts(const std::vector<FiniteTimeAction*>& parts) {
    std::vector<RefPtr<FiniteTimeAction>> kept;
    kept.reserve(parts.size());
    for (FiniteTimeAction* part : parts) {
        if (part) kept.emplace_back(part);
    }
    return kept;
}

std::vector<FiniteTimeAction*> clones(const std::vector<RefPtr<FiniteTimeAction>>& parts) {
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(parts.size());
    for (const auto& part : parts) copies.push_back(part->clone());
    return copies;
}

// The reverse of every part, in the same order; empty when one part has none.
std::vector<FiniteTimeAction*> reverses(const std::vector<RefPtr<FiniteTimeAction>>& parts) {
    std::vector<FiniteTimeAction*> reversed;
    reversed.reserve(parts.size());
    for (const auto& part : parts) {
        FiniteTimeAction* const r = part->reverse();
        if (!r) return {};
        reversed.push_back(r);
    }
    return reversed;
}

}  // namespace

// --- Sequence -----------------------------------------------------------------------------------

Sequence* Sequence::createWithActions(const std::vector<FiniteTimeAction*>& parts) {
    return makeAutoreleased<Sequence>(parts);
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& parts) {
    parts_ = keepParts(parts);
    starts_.clear();
    float total = 0.f;
    for (const auto& part : parts_) {
        // Parts of 1, 2 and 0.5 s get the starts 0, 1 and 3, and a total of 3.5 s.
        starts_.push_back(total);
        total += part->getDuration();
    }
    return initWithDuration(total);
}

Sequence* Sequence::clone() const { return createWithActions(clones(parts_)); }

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed = reverses(parts_);
    // An empty list is right for a sequence without parts, but otherwise means that a part has no
    // reverse; comparing sizes tells the two apart.
    if (reversed.size() != parts_.size()) return nullptr;
    std::reverse(reversed.begin(), reversed.end());
    return createWithActions(reversed);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    // Only the part that is running needs stopping: earlier ones were stopped in update and later
    // ones have not started.
    if (current_ < parts_.size() && currentStarted_) parts_[current_]->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

void Sequence::update(float t) {
    const float time = timeAt(t, duration_);
    const unsigned run = getRunId();
    // One call may finish several parts. With parts of 1, 2 and 0.5 s, a jump from 0.9 to 3.2 s
    // ends the first, starts and ends the second, then starts the third and gives it (3.2 - 3) /
    // 0.5 = 0.4.
    while (target_ && current_ < parts_.size()) {
        FiniteTimeAction* const part = parts_[current_].get();
        if (!currentStarted_) {
            // A part starts when the sequence reaches it, so it sees the node as the parts
            // before it left it.
            part->startWithTarget(target_);
            currentStarted_ = true;
        }
        const float start = starts_[current_];
        const float length = part->getDuration();
        if (t < 1.f && !reached(time, start + length)) {
            part->update(clampProgress((time - start) / length));
            return;
        }
        part->update(1.f);
        // If the part's update restarted the sequence, current_ is 0 again, and going on would
        // skip the first part of the new run. If it stopped the sequence, stop has already stopped
        // the part.
        if (getRunId() != run) return;
        part->stop();
        ++current_;
        currentStarted_ = false;
    }
}

// --- Spawn --------------------------------------------------------------------------------------

Spawn* Spawn::createWithActions(const std::vector<FiniteTimeAction*>& parts) {
    return makeAutoreleased<Spawn>(parts);
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& parts) {
    parts_ = keepParts(parts);
    float longest = 0.f;
    for (const auto& part : parts_) longest = std::max(longest, part->getDuration());
    ended_.assign(parts_.size(), false);
    return initWithDuration(longest);
}

Spawn* Spawn::clone() const { return createWithActions(clones(parts_)); }

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed = reverses(parts_);
    if (reversed.size() != parts_.size()) return nullptr;
    // A part shorter than the spawn ended early, so undoing it starts late.
    for (FiniteTimeAction*& part : reversed) {
        // In a 3 s spawn, a 1 s part gets a 2 s delay before its reverse, while a 3 s part has no
        // wait and goes in as it is.
        const float wait = duration_ - part->getDuration();
        if (wait > kTimeTolerance) part = Sequence::create(DelayTime::create(wait), part);
    }
    return createWithActions(reversed);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    ended_.assign(parts_.size(), false);
    // The parts are all started before the first update, so none of them starts from a node that
    // another part's update has already changed.
    for (const auto& part : parts_) part->startWithTarget(target);
}

void Spawn::stop() {
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        if (!ended_[i]) parts_[i]->stop();
    }
    ended_.assign(parts_.size(), true);
    ActionInterval::stop();
}

void Spawn::update(float t) {
    const float time = timeAt(t, duration_);
    const unsigned run = getRunId();
    for (std::size_t i = 0; i < parts_.size() && target_; ++i) {
        if (ended_[i]) continue;
        FiniteTimeAction* const part = parts_[i].get();
        const float length = part->getDuration();
        if (t < 1.f && !reached(time, length)) {
            part->update(clampProgress(time / length));
        } else {
            part->update(1.f);
            if (getRunId() != run) return;
            part->stop();
            ended_[i] = true;
        }
        if (getRunId() != run) return;
    }
}

// --- Repeat -------------------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* part, unsigned times) {
    return makeAutoreleased<Repeat>(part, times);
}

bool Repeat::init(FiniteTimeAction* part, unsigned times) {
    if (!part) {
        QEL_LOGE("Repeat: no action given");
        return false;
    }
    part_ = part;
    times_ = times;
    // With times = 0 the duration is 0 and the part is neither started nor stopped.
    return initWithDuration(part->getDuration() * static_cast<float>(times));
}

Repeat* Repeat::clone() const { return create(part_->clone(), times_); }

Repeat* Repeat::reverse() const {
    FiniteTimeAction* const reversed = part_->reverse();
    return reversed ? create(reversed, times_) : nullptr;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    ended_ = 0;
    if (times_ > 0) part_->startWithTarget(target);
}

void Repeat::stop() {
    if (ended_ < times_) part_->stop();
    ended_ = times_;
    ActionInterval::stop();
}

void Repeat::update(float t) {
    const float time = timeAt(t, duration_);
    const float length = part_->getDuration();
    const unsigned run = getRunId();
    while (target_ && ended_ < times_) {
        const float start = length * static_cast<float>(ended_);
        // For a part of 0.5 s run 3 times, at time 1.2 two runs have ended; the third starts at
        // 1.0 and gets (1.2 - 1.0) / 0.5 = 0.4.
        if (t < 1.f && !reached(time, start + length)) {
            part_->update(clampProgress((time - start) / length));
            return;
        }
        part_->update(1.f);
        if (getRunId() != run) return;
        part_->stop();
        ++ended_;
        // Started anew so the part works from the node as the previous run left it. After the last
        // run it stays stopped, and stop relies on that when it compares ended_ with times_.
        if (ended_ < times_) part_->startWithTarget(target_);
    }
}

// --- RepeatForever ------------------------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* part) {
    return makeAutoreleased<RepeatForever>(part);
}

bool RepeatForever::init(ActionInterval* part) {
    if (!part) {
        QEL_LOGE("RepeatForever: no action given");
        return false;
    }
    part_ = part;
    return true;
}

RepeatForever* RepeatForever::clone() const { return create(part_->clone()); }

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* const reversed = part_->reverse();
    return reversed ? create(reversed) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0.f;
    started_ = false;
    part_->startWithTarget(target);
}

void RepeatForever::stop() {
    if (target_) part_->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    if (!target_) return;
    if (!started_) {
        started_ = true;  // the first step applies the start state, like any interval action
    } else {
        elapsed_ += dt;
    }
    const float length = part_->getDuration();
    const unsigned run = getRunId();
    unsigned runs = 0;
    // With a 0.5 s part and 1.2 s elapsed, two runs end and 0.2 s is carried over, giving 0.4
    // below. A part of practically no length would loop without end, so it gets one run per step.
    while (length <= kTimeTolerance || reached(elapsed_, length)) {
        part_->update(1.f);
        if (getRunId() != run) return;
        part_->stop();
        part_->startWithTarget(target_);
        if (length <= kTimeTolerance) return;
        // reached accepts a time slightly short of the length, which would otherwise leave a small
        // negative rest.
        elapsed_ = std::max(0.f, elapsed_ - length);
        if (++runs == kMaxRunsPerStep) {
            // At the cap the remaining whole runs are skipped, not played; fmod keeps the position
            // within the run.
            elapsed_ = std::fmod(elapsed_, length);
            break;
        }
    }
    part_->update(clampProgress(elapsed_ / length));
}

}  // namespace engine
