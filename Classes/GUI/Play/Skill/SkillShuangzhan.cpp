/*
 * Takes three grown rates, two for the damage vector and the third for the slow applied to struck
 * monsters.
 */
#include "GUI/Play/Skill/SkillShuangzhan.h"

#include <vector>

#include "GUI/Play/Monster/MonsterBase.h"

bool SkillShuangzhan::init() {
    if (!SkillBase::init()) return false;
    const std::vector<float> e = grownEffectRates(3);
    slowRate_ = e[2];
    damage_ = elementAndSteel(play::kDamageIce, e);
    return finishInit();
}

void SkillShuangzhan::onMonsterStruck(MonsterBase& monster, float /*dealt*/) {
    // A rate of 30 gives a walk factor of 0.3 and an attack speed change of -0.3.
    monster.setMonsterMoveSpeed(slowRate_ / 100.0f, kSlowSeconds);
    monster.setMonsterAttackSpeed_Hero(-slowRate_ / 100.0f, kSlowSeconds);
}
