// The damage record of one battle, for the battle statistics screen: the damage the hero dealt and
// took by damage type (physical, ice, fire, thunder, poison), the parts of both that concern elites
// and bosses, and the skin of the last elite or boss met. It is reset when a battle starts and keeps
// its values until the next one, so the statistics opened from the result screen show the battle
// just ended. The monsters and the hero write it through the add operations below.
#pragma once

#include <vector>

#include "Engine/Ref.h"

class BattleResultInfo : public engine::Ref {
public:
    static constexpr int kDamageTypes = 5;

    BattleResultInfo() { initBattleResultInfo(); }
    // Four vectors of five zeros and no boss.
    void initBattleResultInfo();
    // Damage a monster of `monsterType` (`EMonsterType`: 0 normal, 1 elite, 2 boss) took from the
    // hero; values past the fifth are ignored, missing ones count as 0.
    void addDamageDealt(const std::vector<float>& damage, int monsterType);
    // Damage the hero took from a monster of `monsterType`.
    void addDamageTaken(const std::vector<float>& damage, int monsterType);
    // A monster was created: an elite's or a boss's skin becomes the boss skin.
    void noteMonsterCreated(int monsterType, int skinId);
    static bool isEliteOrBoss(int monsterType) { return monsterType == 1 || monsterType == 2; }

    std::vector<float> damageDealt;
    std::vector<float> damageTaken;
    std::vector<float> damageTakenFromElites;
    std::vector<float> damageDealtToElites;
    int bossSkinId = -1;
};
