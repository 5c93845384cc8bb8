// One timed effect of a battle body: a duration and the time elapsed since it began, advanced by
// its owner's per-frame update. It counts only while the duration is above 0, so an effect that
// never started (or a table giving 0 or a negative time) never ends and never fires its ending.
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

}  // namespace play
