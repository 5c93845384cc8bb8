#include "GUI/Play/Skill/SkillStrike.h"

void SkillStrike::showSkillEffect() {}
void SkillStrike::skillAttackCallback(const play::DamageFloats& /*vector*/) {}
void SkillStrike::delSkillEffect() {}
mySpine* SkillStrike::playStrikeSkeleton(const std::string& /*file*/, const std::string& /*name*/) { return nullptr; }
void SkillStrike::onEffectComplete(int /*track*/) {}
void SkillStrike::onEffectEvent(const std::string& /*name*/) {}
bool SkillStrike::isHitEvent(const std::string& name) const { return name == "attack"; }
void SkillStrike::onMonsterStruck(MonsterBase& /*monster*/, float /*dealt*/) {}
