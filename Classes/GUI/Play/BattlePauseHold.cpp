#include "GUI/Play/BattlePauseHold.h"

#include "GUI/BaseControl.h"
#include "GUI/Form.h"
#include "GUI/GuiServices.h"
#include "GUI/SceneHost.h"

void BattlePauseHold::take() {
    if (held_) {
        return;
    }
    BaseControl* const map = sceneHost().getGameMap();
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
    if (BaseControl* const map = sceneHost().getGameMap()) {
        Form::operateAllSchedulerAndActions(map, OPERATE_RESUME);
    }
}
