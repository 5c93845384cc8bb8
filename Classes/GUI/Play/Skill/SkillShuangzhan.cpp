#include "GUI/Play/Skill/SkillShuangzhan.h"

#include "GUI/Play/Monster/MonsterBase.h"
#include "GUI/Play/Rules/SkillValues.h"

bool SkillShuangzhan::init() {
    if (!SkillBase::init()) return false;
    rates_ = effectRates();
    perLevel_ = ratesPerLevel();
    const std::vector<float> e = play::grownRates(rates_, perLevel_, skillLevel(), 3);
    slowRate_ = e[2];
    damage_ = elementAndSteel(play::kDamageIce, e);
    return finishInit();
}

void SkillShuangzhan::onMonsterStruck(MonsterBase& monster, float /*dealt*/) {
    monster.setMonsterMoveSpeed(slowRate_ / 100.0f, kSlowSeconds);
    monster.setMonsterAttackSpeed_Hero(-slowRate_ / 100.0f, kSlowSeconds);
}
