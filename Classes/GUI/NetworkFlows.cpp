/*
 * Runs the waiting form, the lost-connection question and the exit window, finding open forms by
 * window id instead of keeping pointers to them. Delayed steps are actions of the current scene,
 * so they depend on that scene staying alive. The reconnect loop goes from the question to
 * `onNetMessageCallBack` and, after a failed connect, back to the question.
 */
#include "GUI/NetworkFlows.h"

#include "Config/TextIds.h"
#include "Engine/Actions.h"
#include "Engine/Director.h"
#include "GUI/Dialogs.h"
#include "GUI/Form.h"
#include "GUI/GuiServices.h"
#include "GUI/MessageBox.h"
#include "GUI/Notifications.h"
#include "GUI/SceneBase.h"
#include "GUI/SceneHost.h"
#include "GUI/SmallForms.h"
#include "GUI/UIFactory.h"
#include "GUI/UIManager.h"

void NetworkFlows::runLater(float delay, std::function<void()> step) {
    SceneBase* const scene = sceneHost().getCurrentScene();
    if (scene == nullptr) {
        step();
        return;
    }
    scene->runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                              engine::CallFunc::create(std::move(step))));
}

// --- Waiting form ---------------------------------------------------------------------------------

WaitForm* NetworkFlows::showWaitingForm() {
    ++waitGeneration_;
    return UIFactory::instance()->show<WaitForm>();
}

void NetworkFlows::hideWaitingForm() {
    Form* const open = UIManager::instance()->findForm(WINDOW_WAIT);
    if (open == nullptr) {
        return;
    }
    // If the number is 4 here and a new request raises it to 5 within the delay, the step sees the
    // difference and leaves the form alone.
    const unsigned generation = waitGeneration_;
    runLater(kHideWaitingDelay, [generation, open] {
        if (!UIFactory::hasInstance() || UIFactory::instance()->networkFlows().waitGeneration_ != generation) {
            return;  // a newer request shows the overlay again
        }
        Form* const still = UIManager::instance()->findForm(WINDOW_WAIT);
        // `open` may be dangling by now, so it is only compared; the removal goes through the
        // pointer just looked up.
        if (still != nullptr && still == open) {
            still->removeFromParentAndCleanup(true);
        }
    });
}

// --- Lost connection ------------------------------------------------------------------------------

void NetworkFlows::showNetTipsForm(const AlertHandler& answers) {
    // Returning before the post means repeated failures under an open system box are not announced
    // again.
    if (UIManager::instance()->findForm(WINDOW_SYSTEM_DIALOG) != nullptr) {
        return;
    }
    showMessageBoxID(textid::Dialog23, answers, MT_SYS_YESNO);
    notify::post(NOTIFY_NETWORK_FAIL);
}

void NetworkFlows::onNetMessageCallBack(MBCLICK_TYPE click) {
    if (click != MBCLICK_YES) {
        // Lost during the login itself: the title screen is already running, so instead of a
        // switch (which would change nothing) its start is given back.
        if (UIManager::instance()->findForm(WINDOW_HOME) != nullptr) {
            notify::post(LOGIN_GIVEN_UP);
            return;
        }
        sceneHost().onStatusChanged(SCENE_HOME);
        return;
    }
    if (guiServices().connectSocket()) {
        // The form goes up before the login request, so an answer that comes at once finds
        // something to hide.
        showWaitingForm();
        guiServices().loginGameServer();
        return;
    }
    // Asked while the answered box is still open, `showNetTipsForm` would return without a
    // question; the delay lets this answer finish first.
    runLater(kReconnectRetryDelay, [] { UIFactory::instance()->showNetTipsForm(); });
}

// --- Exit window ----------------------------------------------------------------------------------

void NetworkFlows::showExitWindow(const std::string& textId, const AlertHandler& answers) {
    // `MT_SYS_YES` maps to the system window, so the lost-connection question stays away while
    // this box is open. If no dialog came back, no pause is held.
    if (auto* const window = dynamic_cast<DialogBase*>(showMessageBoxID(textId, "", "", "", answers, MT_SYS_YES))) {
        window->holdBattlePause();
    }
}

void NetworkFlows::onExitCallBack(void* data) {
    if (data == nullptr) {
        engine::Director::getInstance()->end();
    }
}
