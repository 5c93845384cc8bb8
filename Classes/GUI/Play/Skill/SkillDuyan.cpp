#include "GUI/Play/Skill/SkillDuyan.h"

#include "GUI/Play/Monster/MonsterBase.h"
#include "GUI/Play/Rules/SkillValues.h"

bool SkillDuyan::init() {
    if (!SkillBase::init()) return false;
    rates_ = effectRates();
    perLevel_ = ratesPerLevel();
    const std::vector<float> e = play::grownRates(rates_, perLevel_, skillLevel(), 3);
    poisonRate_ = e[2];
    damage_ = elementAndSteel(play::kDamagePoison, e);
    return finishInit();
}

void SkillDuyan::onMonsterStruck(MonsterBase& monster, float /*dealt*/) {
    monster.setMonsterZhongdu(kPoisonPeriod, kPoisonTicks, poisonRate_);
}
