/*
 * Ties a scene's life to the shared scene host: construction zeroes the open-form counter,
 * initialisation registers the scene and its back-key listener, and destruction corrects the
 * counter and unregisters both. The back-key handling is static and works from the host's current
 * scene id, so it needs no scene object.
 */
#include "GUI/SceneBase.h"

#include "Engine/Director.h"
#include "Engine/EventDispatcher.h"
#include "GUI/Form.h"
#include "GUI/GuiServices.h"
#include "GUI/Notifications.h"
#include "GUI/UIManager.h"
#include "GUI/SceneHost.h"

SceneBase::SceneBase() {
    sceneHost().setOpenFormCount(0);
}

SceneBase::~SceneBase() {
    // The old scene goes after the new one runs; the counter then moves by 3 minus the screens
    // this scene still held (their destructors follow).
    SceneHost& manager = sceneHost();
    manager.addOpenFormCount(3);
    manager.forgetScene(this);
    // The listener is null when initialisation failed before making it.
    if (keyboardListener_) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(keyboardListener_.get());
    }
}

bool SceneBase::init() {
    // A failed base initialisation leaves the host's current scene as it was.
    if (!engine::Scene::init()) {
        return false;
    }
    sceneHost().setCurrentScene(this);
    keyboardListener_ = engine::EventListenerKeyboard::create();
    keyboardListener_->onKeyReleased = [](engine::EventKeyboard::KeyCode key, engine::Event*) {
        if (key == engine::EventKeyboard::KeyCode::Back) {
            handleBackKey();
        }
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        keyboardListener_.get(), this);
    return true;
}

void SceneBase::onBackKey(bool quit) {
    if (quit) {
        engine::Director::getInstance()->end();
    }
}

void SceneBase::handleBackKey() {
    const int sceneId = sceneHost().getCurrentSceneId();
    if (guiServices().platformLoginState() == -1 || sceneId == SCENE_LOGO) {
        return;
    }
    const bool inBattle = sceneId == SCENE_PLAY;
    // The open question is looked for first, so a second press closes it and resumes the battle
    // instead of asking for another logout.
    if (Form* const question = UIManager::instance()->findForm(WINDOW_EXIT_DIALOG)) {
        question->removeFromParentAndCleanup(true);
        if (inBattle) {
            notify::post(Not_Resume_Game);
        }
        return;
    }
    guiServices().sdkLogout();
    if (inBattle) {
        notify::post(Not_Pause_Game);
    }
}
