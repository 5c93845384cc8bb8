#include "GUI/Play/Skill/SkillShihunlian.h"

bool SkillShihunlian::init() { return SkillBase::init(); }
void SkillShihunlian::showSkillEffect() {}
void SkillShihunlian::skillAttackCallback(const play::DamageFloats& /*vector*/) {}
void SkillShihunlian::onEffectEvent(const std::string& /*name*/) {}
void SkillShihunlian::onMonsterStruck(MonsterBase& /*monster*/, float /*dealt*/) {}
