// The damage record of one battle.
#pragma once

#include <vector>

#include "Engine/Ref.h"

class BattleResultInfo : public engine::Ref {
public:
    BattleResultInfo() { initBattleResultInfo(); }
    // Four vectors of five zeros and no boss.
    void initBattleResultInfo();
    std::vector<float> damageDealt;
    std::vector<float> damageTaken;
    std::vector<float> damageTakenFromElites;
    std::vector<float> damageDealtToElites;
    int bossSkinId = -1;
};
