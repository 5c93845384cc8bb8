#include "GUI/Play/Rules/RunExit.h"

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

int sceneAfterVictoryChest(int gameModel) {
    if (gameModel == kModelMain) {
        return kSceneRestStop;
    }
    return gameModel == kModelWDSL ? kSceneLobby : kSceneTown;
}

}  // namespace play
