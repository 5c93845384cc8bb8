// The base classes of every action: something a node runs that changes it over time.
//
// `Action` is anything the action manager can step: it is started on a target, stepped once per
// frame with the frame's delta time, asked whether it is done, and stopped. `FiniteTimeAction`
// adds a duration. `ActionInterval` turns elapsed time into a normalised progress t in [0, 1] and
// calls `update(t)`; `ActionInstant` does its work at its first step and is done then.
//
// Timing, which every concrete action follows:
//   - `startWithTarget` happens when the action is run (Node::runAction). The action's first step
//     comes in the next action pass that begins after that: the same frame's pass when it is run
//     earlier in the frame (from the scheduler, an event, a scene entering), the next frame's pass
//     when it is run between frames or during a pass (from a callback of another action).
//   - The first step of an interval action applies its start state (t = 0) and does not count that
//     step's delta time, since the action has only just begun; each later step adds its delta.
//     So an action of duration d run in frame N ends in the first frame whose time is >= N + d.
//   - An interval action reaches its end state exactly (update(1)) at the step where the elapsed
//     time reaches its duration, and is done at that step. A zero duration ends at its first step.
//     Elapsed time is a float sum of frame steps, so a sum less than kTimeTolerance short of a
//     boundary counts as reaching it (six steps of 1/60 s end a 0.1 s action).
//   - Stopping an action leaves the target as it is at that moment.
#pragma once

#include "Engine/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    // A fresh copy, not started, autoreleased.
    virtual Action* clone() const = 0;
    // The action that undoes this one (autoreleased), or null where that has no meaning.
    virtual Action* reverse() const { return nullptr; }

    virtual void startWithTarget(Node* target);
    // Leaves the target as it is; the action may be started again afterwards.
    virtual void stop();
    virtual bool isDone() const { return true; }
    // One frame of `dt` seconds.
    virtual void step(float dt);
    // Applies progress t (0 = start, 1 = end; eases may overshoot in between).
    virtual void update(float t);

    // The node the action is running on, null when not running.
    Node* getTarget() const { return target_; }
    // The node the action was last started on (kept after stop, for the action manager).
    Node* getOriginalTarget() const { return originalTarget_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;

    // Changes at every start and stop. Actions that run other code while they update (composites
    // running callbacks) compare it before and after, and return at once when their run ended,
    // for instance because a callback stopped the action or removed the node.
    unsigned getRunId() const { return runId_; }

    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = kInvalidTag;

private:
    unsigned runId_ = 0;
};

// Seconds by which a float sum of frame steps may fall short of a boundary and still reach it.
constexpr float kTimeTolerance = 1e-5f;

// Progress t kept within [0, 1].
inline float clampProgress(float t) { return t < 0.f ? 0.f : (t > 1.f ? 1.f : t); }

// An action with a duration in seconds (never negative).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float seconds) { duration_ = seconds < 0.f ? 0.f : seconds; }

    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override { return nullptr; }

protected:
    float duration_ = 0.f;
};

// An action that runs over its duration. Subclasses implement `update(t)` and, where they read
// the target's state, `startWithTarget` (calling the base first).
class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float seconds);

    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override { return nullptr; }

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return started_ && elapsed_ >= duration_; }
    float getElapsed() const { return elapsed_; }

private:
    float elapsed_ = 0.f;
    bool started_ = false;  // the first step has happened
};

// An action with no duration: it acts at its first step (`update(1)`) and is done then.
class ActionInstant : public FiniteTimeAction {
public:
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override { return nullptr; }

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }

private:
    bool done_ = false;
};

}  // namespace engine
