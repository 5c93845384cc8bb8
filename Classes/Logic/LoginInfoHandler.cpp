// The two handlers that fill and reset the model as a whole: the login answer, which carries the
// player's whole saved state, and the server's daily refresh of the play counters. The login
// answer is filled part by part: the player's own values, then each module's part in the order
// of PlayerModules.def (Player::fillLoginInfo). Every list the server sends is checked by the
// part that stores it: the module setters keep their own length rules and the bag skips entries
// it cannot place.
#include "Engine/Log.h"
#include "Logic/Battle.h"
#include "Logic/EntityMgr.h"
#include "GUI/Notifications.h"
#include "Logic/LogicPorts.h"
#include "Logic/MessageRegistry.h"
#include "Logic/Player.h"
#include "Logic/Rank.h"

void hander_ack_login_info(const ack_login_info& received) {
    if (received.result != 0) {
        QEL_LOGW("game server refused the player data (result %d)", received.result);
        return;
    }
    Player* const player = EntityMgr::currentPlayer();
    if (player == nullptr) {
        QEL_LOGE("login answer arrived before the player exists; ignored");
        return;
    }
    player->fillLoginInfo(received);
    if (logic::screen_calls::isWindowOpen(WINDOW_HOME)) {
        notify::post(WINDOW_DATA_ARRIVED, WindowData{WINDOW_HOME, 0});
    }
    logic::screen_calls::hideWaitingForm();
}

void hander_notify_refresh(const notify_refresh&) {
    Player* const player = EntityMgr::currentPlayer();
    if (player == nullptr) {
        QEL_LOGE("daily refresh arrived before the player exists; ignored");
        return;
    }
    Battle& battle = *player->getBattle();
    battle.initGameCopyJYCount({});
    battle.initGameCopyZYCount({});
    battle.initGameChapterCount({});
    battle.setGameCopyXZSweepCount(0);
    battle.setWDSLCount(0);
    player->getRank()->trialRewardTaken = false;
}
