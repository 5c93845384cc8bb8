/*
 * Clears an abandoned run through the player's own parts and picks the scene that follows from the
 * game model and stored level ids. The choosers only return a scene number; switching to it is
 * left to the caller.
 */
#include "GUI/Play/Rules/RunExit.h"

#include "Engine/Log.h"
#include "GUI/Play/Rules/LevelSettlement.h"
#include "Logic/Battle.h"
#include "Logic/Laohun.h"
#include "Logic/Player.h"
#include "Logic/Rest.h"

namespace play {

void giveUpRun(Player& player) {
    player.getLaohun()->clearLaohunStatus();
    player.getRest()->calcRandomEventRec(false, true);
    player.getBattle()->reqBattleGiveup();
}

int sceneAfterGiveUp(int gameModel) { return gameModel == kModelWDSL ? kSceneLobby : kSceneTown; }

int sceneAfterVictoryChest(int gameModel, int restLevelId) {
    if (gameModel == kModelMain) {
        if (restLevelId == -1) {
            QEL_LOGI("the won part names no rest level; back to the town");
            return kSceneTown;
        }
        return kSceneRestStop;
    }
    return gameModel == kModelWDSL ? kSceneLobby : kSceneTown;
}

int sceneAfterRestStop(const Player& player) {
    // The next level counts only in the main chapters; in the other modes a value of -1 still
    // leads to the battle.
    if (player.gameModel == kModelMain && player.nextLevelId == -1) {
        QEL_LOGI("the rest stop ends the part: no next level to play; back to the town");
        return kSceneTown;
    }
    return kSceneBattle;
}

}  // namespace play
