// An owner's hold on the battle pause. Several owners pause the battle map (screens over the
// battle, the lost connection, the back key's log-out question, the exit window)
// and the battle stays paused while any of them holds it: the first hold taken pauses the map, the
// last one given back resumes it, so one owner closing never sets the battle running under another
// that is still open. A pause set outside the holds is left alone: holds taken over it neither
// pause again nor resume.
//
// A hold is its owner's member and lives as long as the owner: an owner that goes without giving
// its hold back (a screen torn down by a sweep or a scene change instead of its close) gives it
// back as it goes. The holds belong to one battle: the battle screen starts one (`startBattle`)
// with no holds and ends it (`endBattle`) as it leaves; the holds of a battle that ended, or of an
// earlier one, are only forgotten, never reaching the map or the paused flag again, so a screen
// going down with the battle never touches a map on its way out. A hold keeps no map pointer; it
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
    // Gives the hold back when it is still held in the current battle.
    ~BattlePauseHold() { release(); }
    BattlePauseHold(const BattlePauseHold&) = delete;
    BattlePauseHold& operator=(const BattlePauseHold&) = delete;

    // Starts a battle: no holds, the battle not marked paused. Returns the battle's number, which
    // ends it (`endBattle`).
    static unsigned startBattle();
    // Ends the battle of that number, when it is still the current one: its holds are forgotten;
    // neither the map nor the paused flag is touched. A later battle is left alone.
    static void endBattle(unsigned battle);
    // The holds taken in the current battle.
    static int holdCount();

    // Takes this owner's hold (once; a second call does nothing). The first hold of the battle
    // pauses the map (`Form::operateAllSchedulerAndActions`) unless the battle is already marked
    // paused; without a map nothing is held.
    void take();
    // Gives this owner's hold back; the last one resumes the map when the holds paused it. A
    // second call, or a hold of a battle that ended, does nothing.
    void release();
    bool holds() const;

private:
    MapSource map_;
    unsigned battle_ = 0;  // the battle the hold was taken in; 0 while not held
};
