/*
 * Adds every reported hit to a running total per damage type, and once more to the elite total
 * when the monster type is 1 or 2. The full vectors therefore already contain the elite damage,
 * and adding the two together would count it twice.
 */
#include "Logic/BattleResultInfo.h"

#include <algorithm>

#include "Engine/Log.h"

namespace {

// The resize runs first because the totals are public fields and may have another length. A record
// of 3 values then changes entries 0 to 2 only.
void addInto(std::vector<float>& total, const std::vector<float>& damage) {
    total.resize(BattleResultInfo::kDamageTypes, 0.0f);
    const std::size_t n = std::min(damage.size(), total.size());
    for (std::size_t i = 0; i < n; ++i) {
        total[i] += damage[i];
    }
}

// Called once per report, before the additions, so a misshapen hit by an elite is logged once
// although it is added twice.
void checkShape(const std::vector<float>& damage) {
    if (damage.size() != static_cast<std::size_t>(BattleResultInfo::kDamageTypes)) {
        QEL_LOGW("damage record of %zu values (of %d) counted as far as it goes", damage.size(),
                 BattleResultInfo::kDamageTypes);
    }
}

}  // namespace

void BattleResultInfo::initBattleResultInfo() {
    damageDealt.assign(kDamageTypes, 0.0f);
    damageTaken.assign(kDamageTypes, 0.0f);
    damageTakenFromElites.assign(kDamageTypes, 0.0f);
    damageDealtToElites.assign(kDamageTypes, 0.0f);
    bossSkinId = -1;
}

void BattleResultInfo::addDamageDealt(const std::vector<float>& damage, int monsterType) {
    checkShape(damage);
    addInto(damageDealt, damage);
    if (isEliteOrBoss(monsterType)) {
        addInto(damageDealtToElites, damage);
    }
}

void BattleResultInfo::addDamageTaken(const std::vector<float>& damage, int monsterType) {
    checkShape(damage);
    addInto(damageTaken, damage);
    if (isEliteOrBoss(monsterType)) {
        addInto(damageTakenFromElites, damage);
    }
}

void BattleResultInfo::noteMonsterCreated(int monsterType, int skinId) {
    if (isEliteOrBoss(monsterType)) {
        bossSkinId = skinId;
    }
}
