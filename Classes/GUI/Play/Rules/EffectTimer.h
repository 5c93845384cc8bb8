// One timed effect of a battle body: a duration and the time elapsed since it began, advanced by
// its owner's per-frame update. It counts only while the duration is above 0, so an effect that
// never started (or a table giving 0 or a negative time) never ends and never fires its ending.
// An effect that acts in ticks (a poison, food healing over time) is a TickTimer: a number of
// ticks left and their period.
#pragma once

namespace play {

struct EffectTimer {
    float duration = 0.0f;
    float elapsed = 0.0f;

    // Starts (or restarts) the effect for `seconds`; 0 or less leaves it stopped.
    void start(float seconds) {
        duration = seconds > 0.0f ? seconds : 0.0f;
        elapsed = 0.0f;
    }
    void stop() { duration = elapsed = 0.0f; }
    bool running() const { return duration > 0.0f; }

    // Adds dt while running; true once, on the step at which elapsed reaches the duration (both
    // are then back to 0).
    bool advance(float dt) {
        if (!running()) {
            return false;
        }
        elapsed += dt;
        if (elapsed < duration) {
            return false;
        }
        stop();
        return true;
    }
};

struct TickTimer {
    float period = 0.0f;
    float elapsed = 0.0f;
    int left = 0;  // ticks still to come

    // Starts (or restarts) `ticks` ticks, one every `seconds`; 0 ticks or less leaves it stopped.
    void start(int ticks, float seconds) {
        left = ticks > 0 ? ticks : 0;
        period = seconds;
        elapsed = 0.0f;
    }
    bool running() const { return left > 0; }

    // Adds dt while ticks are left; true on the step at which a tick falls due (at most one a
    // step), after which the next period counts from 0.
    bool advance(float dt) {
        if (!running()) {
            return false;
        }
        elapsed += dt;
        if (elapsed < period) {
            return false;
        }
        elapsed = 0.0f;
        --left;
        return true;
    }
};

}  // namespace play
