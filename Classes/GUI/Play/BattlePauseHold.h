// An owner's hold on the battle pause. The battle map is paused by several owners: the ultimate's
// portrait, the tutorial, the overlays (pause and revive screens) and the battle screen's own
// pause for a lost connection or the back key. The battle stays paused while any of them holds it:
// the first hold taken pauses the map, the last one given back resumes it, so one owner closing
// never sets the battle running under another that is still open. A pause set outside the holds
// (the exit window's, which is never resumed) is left alone: holds taken over it neither pause
// again nor resume. The holds belong
// to one battle: a new battle (`startBattle`) starts unpaused with none, and a hold left over from
// an earlier battle is forgotten without touching the new one. A hold keeps no map pointer; it
// asks its map source whenever it has to pause or resume.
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

    // Starts a battle: no holds, the battle not marked paused.
    static void startBattle();
    // The holds taken in the current battle.
    static int holdCount();

    // Takes this owner's hold (once; a second call does nothing). The first hold of the battle
    // pauses the map (`Form::operateAllSchedulerAndActions`) unless the battle is already marked
    // paused; without a map nothing is held.
    void take();
    // Gives this owner's hold back; the last one resumes the map when the holds paused it. A
    // second call, or a hold taken in an earlier battle, does nothing.
    void release();
    bool holds() const;

private:
    MapSource map_;
    unsigned battle_ = 0;  // the battle the hold was taken in; 0 while not held
};
