#include "GUI/Play/Skill/SkillHuben.h"

SkillHuben::~SkillHuben() = default;
bool SkillHuben::init() { return SkillBase::init(); }
void SkillHuben::showSkillEffect() {}
void SkillHuben::changeSkillEffect() {}
void SkillHuben::delSkillEffect() {}
void SkillHuben::destroySkillEffect() {}
void SkillHuben::update(float /*dt*/) {}
void SkillHuben::onEffectComplete(int /*track*/) {}
void SkillHuben::onEffectEvent(const std::string& /*name*/) {}
void SkillHuben::sweep(float /*step*/) {}
void SkillHuben::burst() {}
bool SkillHuben::wasHit(const MonsterBase* /*monster*/) const { return false; }
