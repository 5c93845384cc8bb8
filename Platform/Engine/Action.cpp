/*
 * Turns frame time into calls of update, and marks each start and stop with a new run id, which
 * composites compare to notice that their run has ended.
 */
#include "Engine/Action.h"

namespace engine {

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
    ++runId_;
}

void Action::stop() {
    target_ = nullptr;
    ++runId_;
}

void Action::step(float) {}

void Action::update(float) {}

bool ActionInterval::initWithDuration(float seconds) {
    setDuration(seconds);
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0.f;
    started_ = false;
}

void ActionInterval::step(float dt) {
    if (!started_) {
        started_ = true;
        elapsed_ = 0.f;
    } else {
        elapsed_ += dt;
    }
    if (duration_ <= kTimeTolerance || elapsed_ >= duration_ - kTimeTolerance) {
        // Set to the exact duration because isDone compares without tolerance: a sum of 0.099995
        // for 0.1 s would otherwise leave the action unfinished.
        elapsed_ = duration_;
        update(1.f);
        return;
    }
    update(elapsed_ / duration_);
}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    done_ = true;
    update(1.f);
}

}  // namespace engine
