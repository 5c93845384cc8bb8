/*
 * Grows three rates at init, builds the damage vector from them and keeps the third to pass to
 * setMonsterZhongdu for each monster struck.
 */
#include "GUI/Play/Skill/SkillDuyan.h"

#include <vector>

#include "GUI/Play/Monster/MonsterBase.h"

bool SkillDuyan::init() {
    if (!SkillBase::init()) return false;
    const std::vector<float> e = grownEffectRates(3);
    poisonRate_ = e[2];
    damage_ = elementAndSteel(play::kDamagePoison, e);
    return finishInit();
}

void SkillDuyan::onMonsterStruck(MonsterBase& monster, float /*dealt*/) {
    monster.setMonsterZhongdu(kPoisonPeriod, kPoisonTicks, poisonRate_);
}
