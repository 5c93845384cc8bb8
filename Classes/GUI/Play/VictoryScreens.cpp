/*
 * Asks the factory for each screen of a won battle and takes one shared way out when it answers
 * null. That way out settles the rewards on the player's battle, picks the next scene from the
 * game mode and rest level, and switches after the leaving animation has had its time.
 */
#include "GUI/Play/VictoryScreens.h"

#include "Engine/Actions.h"
#include "Engine/Log.h"
#include "GUI/Play/Rules/LevelSettlement.h"
#include "GUI/Play/Rules/RunExit.h"
#include "GUI/SceneBase.h"
#include "GUI/UIFactory.h"
#include "GUI/UIManager.h"
#include "Logic/Battle.h"
#include "Logic/EntityMgr.h"
#include "Logic/Player.h"
#include "SceneManager.h"

namespace play {
namespace {

// The factory gave no screen: unless one of the window is open already (the one asked for
// earlier), the level's rewards are granted and saved and the battle is left.
void leaveWithoutScreen(int windowId, const char* screen) {
    // Null from the factory can also mean that the window is up from an earlier call. Settling
    // then would grant the rewards beside the open screen, so this case ends here.
    if (UIManager::instance()->findForm(windowId) != nullptr) {
        QEL_LOGI("the %s is open already", screen);
        return;
    }
    QEL_LOGE("the %s of the won level could not be opened; its rewards are granted and the battle is left", screen);
    Player* const player = EntityMgr::currentPlayer();
    // The town is the destination when there is no player to work one out from.
    int scene = kSceneTown;
    if (player != nullptr) {
        Battle& battle = *player->getBattle();
        if (player->gameModel == kModelMain) {
            battle.chestChosen = true;
            battle.reqBattleMainTongguan();
        }
        battle.pendingRewards.clear();
        battle.newEquipment.clear();
        scene = sceneAfterVictoryChest(player->gameModel, player->restLevelId);
    }
    SceneManager* const scenes = SceneManager::instance();
    scenes->exChangeSceneAnimation_out();
    SceneBase* const running = scenes->getCurrentScene();
    // Without a running scene nothing can carry the delayed action, so the switch happens at once.
    if (running == nullptr) {
        scenes->onStatusChanged(scene);
        return;
    }
    running->runAction(engine::Sequence::create(
        engine::DelayTime::create(kTransitionSeconds),
        engine::CallFunc::create([scene] { SceneManager::instance()->onStatusChanged(scene); })));
}

}  // namespace

void showVictoryResult() {
    if (UIFactory::instance()->showGameOverForm(true) == nullptr) {
        leaveWithoutScreen(WINDOW_GAME_OVER, "result screen");
    }
}

void showVictoryChest() {
    if (UIFactory::instance()->showOpenBoxForm(true) == nullptr) {
        leaveWithoutScreen(WINDOW_OPEN_BOX, "chest screen");
    }
}

}  // namespace play
