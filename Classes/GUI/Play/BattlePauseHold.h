// A screen's hold on the battle pause. The battle map is paused by several owners: the story,
// the ultimate's portrait, the tutorial and the overlays (pause and revive screens). A screen that
// opens while the battle is already paused by one of the others leaves that pause alone, and
// resuming later gives back only the pause this screen itself set; so closing the pause screen
// over a story or a portrait does not set the battle running under them.
#pragma once

#include <functional>
#include <utility>

class BaseControl;

class BattlePauseHold {
public:
    // Where the battle map comes from: the current scene's (`SceneHost::getGameMap`) by default.
    using MapSource = std::function<BaseControl*()>;
    BattlePauseHold();
    explicit BattlePauseHold(MapSource map) : map_(std::move(map)) {}

    // Pauses the current battle map (`Form::operateAllSchedulerAndActions`) unless there is no map
    // or the battle is already marked paused; remembers whether it did.
    void take();
    // Resumes the map when `take` paused it; a second call does nothing.
    void release();
    bool holds() const { return held_; }

private:
    MapSource map_;
    bool held_ = false;
};
