// Plays a road, one look after each frame, through the engine's event dispatcher as a player
// would: each step's action is asked once a frame until it is done (steps that are done at once
// follow each other within the frame; after a tap, a drag or the back key the next step waits for
// the next frame). Each step is written to the log as it begins. A step that waits for the game
// gives up after the wait limit of game time; a failed step ends the road, and `failure` names
// the step ("roads/login.road:7: wait scene SCENE_PLAY: ...") and tells why.
#pragma once

#include <cstddef>
#include <string>

#include "Road.h"
#include "RoadSteps.h"

class RoadPlayer {
public:
    static constexpr double kDefaultWaitLimitSeconds = 60;

    RoadPlayer(Road road, RoadHooks hooks, double waitLimitSeconds = kDefaultWaitLimitSeconds);

    // After each frame, with the game time at its end. With `mayTouch` false the player only
    // looks: steps that wait or check go on, a step that touches the game (and every step after
    // it) waits for a frame where it may, so nothing that comes and goes meanwhile is missed.
    void afterFrame(double gameTime, bool mayTouch = true);

    bool isFinished() const { return failed_ || next_ >= road_.steps.size(); }
    bool hasFailed() const { return failed_; }
    const std::string& failure() const { return failure_; }
    const Road& road() const { return road_; }

private:
    void fail(const RoadStep& step, const std::string& why);

    Road road_;
    RoadHooks hooks_;
    double waitLimit_;
    std::size_t next_ = 0;
    bool started_ = false;  // the next step has begun
    long frames_ = 0;       // looks so far
    long stepFrame_ = 0;    // the look at which the next step began
    double stepTime_ = 0;
    bool failed_ = false;
    std::string failure_;
};
