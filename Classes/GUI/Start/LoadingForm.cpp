/*
 * Waits for one scheduled callback after init and then switches to SCENE_PLAY, so the change never
 * happens inside init itself.
 */
#include "GUI/Start/LoadingForm.h"

#include "GUI/UIFactory.h"
#include "SceneManager.h"

bool LoadingForm::init() {
    if (!Form::init()) {
        return false;
    }
    scheduleOnce([this](float dt) { updateChange(dt); }, kRelayDelay, "updateChange");
    return true;
}

void LoadingForm::updateChange(float) { SceneManager::instance()->onStatusChanged(SCENE_PLAY); }

LoadingForm* UIFactory::showLoadingForm() { return show<LoadingForm>(); }
