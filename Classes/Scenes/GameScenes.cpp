/*
 * Initialises the game's scenes and opens their screens through UIFactory. A start-up scene fails
 * its init when its one screen cannot be opened. The others share GameScene::init, which fixes the
 * order of preload, screens and connection question, and reaches each scene's screen through the
 * virtual openScreens, where a failure is only logged.
 */
#include "Scenes/GameScenes.h"

#include "Engine/Log.h"
#include "GUI/GuiServices.h"
#include "GUI/Play/PlayForm.h"
#include "GUI/Start/HomeForm.h"
#include "GUI/Start/LoadingForm.h"
#include "GUI/Start/LogoForm.h"
#include "GUI/Town/SelectForm.h"
#include "GUI/Town/RestForm.h"
#include "GUI/Town/WushenjieForm.h"
#include "GUI/UIFactory.h"

namespace {

// A start-up scene opens its screen; without it the scene cannot be used.
template <class FormT>
bool openScreen(const char* sceneName) {
    if (UIFactory::instance()->show<FormT>() == nullptr) {
        QEL_LOGE("%s: its screen could not be opened", sceneName);
        return false;
    }
    return true;
}

}  // namespace

bool LogoScene::init() {
    setName("LogoScene");
    // SceneBase::init has to succeed first: it makes this scene the current one, and a screen is
    // added to the current scene.
    return SceneBase::init() && openScreen<LogoForm>("LogoScene");
}

bool HomeScene::init() {
    setName("HomeScene");
    return SceneBase::init() && openScreen<HomeForm>("HomeScene");
}

bool LoadingScene::init() {
    setName("LoadingScene");
    return SceneBase::init() && openScreen<LoadingForm>("LoadingScene");
}

bool GameScene::init() {
    if (!SceneBase::init()) {
        return false;
    }
    // Has to precede openScreens, so that the screens find their skeletons cached instead of
    // reading them while they open.
    SceneManager::instance()->preLoadSpineAni(sceneId_, true);
    QEL_LOGI("%s entered (scene %d)", getName().c_str(), static_cast<int>(sceneId_));
    openScreens();
    // A missing connection does not fail the scene; the question just opens after the scene's own
    // screens.
    if (needsConnection_ && !guiServices().isSocketConnected()) {
        UIFactory::instance()->showNetTipsForm();
    }
    return true;
}

void PlayScene::openScreens() {
    if (UIFactory::instance()->showPlayForm() == nullptr) {
        QEL_LOGE("PlayScene: the battle screen could not be opened");
    }
}

void SelectScene::openScreens() {
    if (UIFactory::instance()->showSelectForm() == nullptr) {
        QEL_LOGE("SelectScene: the town screen could not be opened");
    }
}

void WushenjieScene::openScreens() {
    if (UIFactory::instance()->showWushenjieForm() == nullptr) {
        QEL_LOGE("WushenjieScene: the lobby screen could not be opened");
    }
}

void RestScene::openScreens() {
    if (UIFactory::instance()->showRestForm() == nullptr) {
        QEL_LOGE("RestScene: the rest-stop screen could not be opened");
    }
}
