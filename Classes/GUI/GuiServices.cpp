#include "GUI/GuiServices.h"

#include "Config/TextIds.h"
#include "Engine/Director.h"
#include "GUI/MessageBox.h"
#include "GUI/Notifications.h"
#include "GUI/SceneHost.h"

namespace {

// Until the SDK bridge installs its own: the log-out question itself, whose yes ends the game
// (a successful logout ends the application) and whose no lets a halted battle run again.
void defaultLogoutAnswer(MBCLICK_TYPE click, void*) {
    if (click == MBCLICK_YES) {
        engine::Director::getInstance()->end();
        return;
    }
    if (sceneHost().getCurrentSceneId() == SCENE_PLAY) {
        notify::post(Not_Resume_Game);
    }
}

}  // namespace

void GuiServices::reset() {
    setBattlePaused = [](bool) {};
    isBattlePaused = [] { return false; };
    chapterLevelReached = [](int) { return 0; };
    wornEquipId = [](int) { return -1; };
    heroLevel = [] { return 1; };
    restRandomEvent = [] { return std::vector<int>(); };
    laohunBonus = [](int) { return 0.f; };
    platformLoginState = [] { return 0; };
    sdkLogout = [] { showMessageBoxID(textid::Dialog49, AlertHandler(defaultLogoutAnswer), MT_EXIT_YESNO); };
    isSocketConnected = [] { return false; };
    connectSocket = [] { return false; };
    loginGameServer = [] {};
}

GuiServices& guiServices() {
    static GuiServices services = [] {
        GuiServices fresh;
        fresh.reset();
        return fresh;
    }();
    return services;
}
