// Actions made of other actions: Sequence (one after the other), Spawn (all at once), Repeat (a
// number of times) and RepeatForever. A composite retains its parts and drives them through
// `update`, so a part's own timing follows the composite's.
//
// Large steps are exact: when one frame crosses several parts, each part that the frame passes
// reaches its end state in order and every instant part in between runs, before the part the
// frame lands in gets its progress. A part that ends in a frame ends at that frame, never later.
// A part whose function stops the composite or removes the node ends the composite's frame there.
//
// Null parts are skipped, so an optional step can be passed as null. Progress outside [0, 1] (from
// an ease around a composite) is held within [0, 1]; parts never run backwards into a part that
// has ended.
#pragma once

#include <vector>

#include "Engine/Action.h"
#include "Engine/Ref.h"

namespace engine {

class Sequence : public ActionInterval {
public:
    template <class... Parts>
    static Sequence* create(Parts... parts) {
        return createWithActions(std::vector<FiniteTimeAction*>{parts...});
    }
    static Sequence* createWithActions(const std::vector<FiniteTimeAction*>& parts);
    bool init(const std::vector<FiniteTimeAction*>& parts);

    Sequence* clone() const override;
    // The parts reversed, last first; null when a part has no reverse.
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    std::vector<RefPtr<FiniteTimeAction>> parts_;
    std::vector<float> starts_;  // start time of each part within the sequence
    std::size_t current_ = 0;    // the part running or next to start
    bool currentStarted_ = false;
};

class Spawn : public ActionInterval {
public:
    template <class... Parts>
    static Spawn* create(Parts... parts) {
        return createWithActions(std::vector<FiniteTimeAction*>{parts...});
    }
    static Spawn* createWithActions(const std::vector<FiniteTimeAction*>& parts);
    // The duration is the longest part's; every part starts with the spawn.
    bool init(const std::vector<FiniteTimeAction*>& parts);

    Spawn* clone() const override;
    // Every part reversed; a part shorter than the spawn starts late by the difference, so that
    // the reverse replays the spawn backwards.
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    std::vector<RefPtr<FiniteTimeAction>> parts_;
    std::vector<bool> ended_;
};

// Runs its part `times` times in a row, restarting it (so a MoveBy adds up) each time.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* part, unsigned times);
    bool init(FiniteTimeAction* part, unsigned times);

    Repeat* clone() const override;
    Repeat* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    RefPtr<FiniteTimeAction> part_;
    unsigned times_ = 0;
    unsigned ended_ = 0;  // runs completed
};

// Runs its part again and again until stopped; never done. Time left over at the end of a run
// carries into the next. A part of no duration runs once per step. A single step never replays
// more than kMaxRunsPerStep runs: the rest of a longer step is dropped.
class RepeatForever : public Action {
public:
    static constexpr unsigned kMaxRunsPerStep = 1000;

    static RepeatForever* create(ActionInterval* part);
    bool init(ActionInterval* part);

    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return false; }
    void step(float dt) override;

    ActionInterval* getInnerAction() const { return part_.get(); }

private:
    RefPtr<ActionInterval> part_;
    float elapsed_ = 0.f;  // within the current run
    bool started_ = false;
};

}  // namespace engine
