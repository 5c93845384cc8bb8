/*
 * Walks the road with an index and a started flag, asking the current step's action and letting
 * its outcome decide: waiting ends the look, done goes on within it, acted goes on but ends it,
 * and a failure latches.
 */
#include "RoadPlayer.h"

#include <cstdio>
#include <utility>

RoadPlayer::RoadPlayer(Road road, RoadHooks hooks, double waitLimitSeconds)
    : road_(std::move(road)), hooks_(std::move(hooks)), waitLimit_(waitLimitSeconds) {
    if (!hooks_.log) {
        hooks_.log = [](const std::string&) {};
    }
}

void RoadPlayer::afterFrame(double gameTime, bool mayTouch) {
    ++frames_;
    while (!isFinished()) {
        const RoadStep& step = road_.steps[next_];
        // Tested before the step begins, so the frames and seconds of a touching step held back
        // count from the first look that may touch.
        if (!mayTouch && step.kind->touches) {
            return;
        }
        if (!started_) {
            started_ = true;
            stepFrame_ = frames_;
            stepTime_ = gameTime;
            hooks_.log("step " + step.where + ": " + step.line);
        }
        const StepContext context{frames_ - stepFrame_, gameTime - stepTime_, hooks_};
        const StepOutcome outcome = step.kind->play(context, step);
        switch (outcome.state) {
            case StepOutcome::Waiting:
                // The limit is judged after the action has looked, so a step that succeeds on the
                // very look that crosses it still passes.
                if (step.kind->limited && context.seconds >= waitLimit_) {
                    char limit[32];
                    std::snprintf(limit, sizeof limit, "%g", waitLimit_);
                    fail(step, std::string("not within ") + limit + " s of game time: " + outcome.why);
                }
                return;
            case StepOutcome::Failed:
                fail(step, outcome.why);
                return;
            case StepOutcome::Done:
            case StepOutcome::Acted:
                ++next_;
                started_ = false;
                if (outcome.state == StepOutcome::Acted) return;
                break;
        }
    }
}

void RoadPlayer::fail(const RoadStep& step, const std::string& why) {
    failed_ = true;
    failure_ = step.where + ": " + step.line + ": " + why;
    hooks_.log("step " + step.where + " failed: " + why);
}
