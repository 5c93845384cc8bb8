#include "Logic/BattleResultInfo.h"

#include <algorithm>



void BattleResultInfo::initBattleResultInfo() {
    damageDealt.assign(5, 0.0f);
    damageTaken.assign(5, 0.0f);
    damageTakenFromElites.assign(5, 0.0f);
    damageDealtToElites.assign(5, 0.0f);
    bossSkinId = -1;
}
