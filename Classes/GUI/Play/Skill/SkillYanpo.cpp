/*
 * Prepares the fire and steel vector; the stun ignores the damage dealt, so a weak hit stuns as
 * long.
 */
#include "GUI/Play/Skill/SkillYanpo.h"

#include "GUI/Play/Monster/MonsterBase.h"

bool SkillYanpo::init() {
    if (!SkillBase::init()) return false;
    damage_ = elementAndSteel(play::kDamageFire, grownEffectRates(2));
    return finishInit();
}

void SkillYanpo::onMonsterStruck(MonsterBase& monster, float /*dealt*/) { monster.setMonsterXuanyun(kStunSeconds); }
