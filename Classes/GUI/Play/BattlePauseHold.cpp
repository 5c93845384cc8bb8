/*
 * Pauses and resumes the battle map for one owner, asking for the map afresh on each call.
 */
#include "GUI/Play/BattlePauseHold.h"

#include "GUI/BaseControl.h"
#include "GUI/Form.h"
#include "GUI/GuiServices.h"
#include "GUI/SceneHost.h"

BattlePauseHold::BattlePauseHold() : map_([] { return sceneHost().getGameMap(); }) {}

void BattlePauseHold::take() {
    if (held_) {
        return;
    }
    BaseControl* const map = map_ ? map_() : nullptr;
    // Under a pause already in force nothing is held, so this owner's release() will not resume
    // the map.
    if (map == nullptr || guiServices().isBattlePaused()) {
        return;
    }
    Form::operateAllSchedulerAndActions(map, OPERATE_PAUSE);
    held_ = true;
}

void BattlePauseHold::release() {
    if (!held_) {
        return;
    }
    held_ = false;
    if (BaseControl* const map = map_ ? map_() : nullptr) {
        Form::operateAllSchedulerAndActions(map, OPERATE_RESUME);
    }
}
