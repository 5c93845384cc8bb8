#include "GUI/BattlePauseHold.h"

#include "GUI/BaseControl.h"
#include "GUI/Form.h"
#include "GUI/GuiServices.h"
#include "GUI/SceneHost.h"

namespace {

// The holds on the current battle. Battles are numbered from 1 so that 0 means "not held".
struct PauseLedger {
    unsigned battle = 1;
    int holds = 0;
    bool pausedByHolds = false;  // false when the first hold found the battle already paused
};

PauseLedger& ledger() {
    static PauseLedger instance;
    return instance;
}

// Moves the ledger to a battle of a new number with no holds, so every hold taken so far is stale.
unsigned nextBattle(PauseLedger& current) {
    if (++current.battle == 0) {
        current.battle = 1;
    }
    current.holds = 0;
    current.pausedByHolds = false;
    return current.battle;
}

}  // namespace

BattlePauseHold::BattlePauseHold() : map_([] { return sceneHost().getGameMap(); }) {}

unsigned BattlePauseHold::startBattle() {
    const unsigned battle = nextBattle(ledger());
    guiServices().setBattlePaused(false);
    return battle;
}

void BattlePauseHold::endBattle(const unsigned battle) {
    PauseLedger& current = ledger();
    if (battle == current.battle) {
        nextBattle(current);
    }
}

int BattlePauseHold::holdCount() { return ledger().holds; }

bool BattlePauseHold::holds() const { return battle_ != 0 && battle_ == ledger().battle; }

void BattlePauseHold::take() {
    if (holds()) {
        return;
    }
    BaseControl* const map = map_ ? map_() : nullptr;
    if (map == nullptr) {
        return;
    }
    PauseLedger& current = ledger();
    battle_ = current.battle;
    if (current.holds++ > 0) {
        return;
    }
    // A pause set outside the holds is left to whoever set it.
    current.pausedByHolds = !guiServices().isBattlePaused();
    if (current.pausedByHolds) {
        Form::operateAllSchedulerAndActions(map, OPERATE_PAUSE);
    }
}

void BattlePauseHold::release() {
    const bool held = holds();
    battle_ = 0;
    PauseLedger& current = ledger();
    if (!held || --current.holds > 0 || !current.pausedByHolds) {
        return;
    }
    if (BaseControl* const map = map_ ? map_() : nullptr) {
        Form::operateAllSchedulerAndActions(map, OPERATE_RESUME);
    } else {
        guiServices().setBattlePaused(false);
    }
}
