#include "SceneManager.h"

#include "Engine/Director.h"
#include "Engine/Log.h"
#include "Engine/Node.h"
#include "GUI/SceneBase.h"
#include "GUI/WindowId.h"

SceneManager::SceneManager() = default;

SceneManager::~SceneManager() = default;

void SceneManager::registerSceneFactory(ESceneID id, SceneFactory factory) {
    if (id < SCENE_LOGO || id > SCENE_WUSHENJIE) {
        QEL_LOGE("SceneManager: no scene slot for id %d", static_cast<int>(id));
        return;
    }
    factories_[id] = std::move(factory);
}

void SceneManager::onStatusChanged(int id) {
    if (id == currentSceneId_) {
        return;
    }
    openFormCount_ = 0;
    const bool makesScene = id >= SCENE_LOGO && id <= SCENE_WUSHENJIE && id != SCENE_NONE;
    if (makesScene && factories_[id]) {
        SceneBase* const scene = factories_[id]();
        if (scene == nullptr) {
            QEL_LOGE("SceneManager: scene %d could not be built; the running scene stays", id);
        } else {
            engine::Director* const director = engine::Director::getInstance();
            if (id == SCENE_LOGO || director->getRunningScene() == nullptr) {
                director->runWithScene(scene);
            } else {
                director->replaceScene(scene);
            }
            scene->autorelease();
            currentScene_ = scene;
        }
    } else if (makesScene) {
        QEL_LOGW("SceneManager: no factory for scene %d", id);
    }
    currentSceneId_ = id;
}

void SceneManager::forgetScene(SceneBase* scene) {
    if (currentScene_ == scene) {
        currentScene_ = nullptr;
    }
}

int SceneManager::zOrderForWindow(int windowId, int openFormCount) {
    switch (windowId) {
        case WINDOW_PET:
        case WINDOW_DIALOG:
            return openFormCount + 100;
        case WINDOW_WAIT:
        case WINDOW_SYSTEM_DIALOG:
            return openFormCount + 200;
        case WINDOW_EXIT_DIALOG:
            return 255;
        default:
            return openFormCount;
    }
}

void SceneManager::addForm(engine::Node* form, int windowId) {
    if (form == nullptr) {
        return;
    }
    if (currentScene_ == nullptr) {
        QEL_LOGE("SceneManager: no current scene for window %d", windowId);
        return;
    }
    currentScene_->addChild(form, zOrderForWindow(windowId, openFormCount_));
}
