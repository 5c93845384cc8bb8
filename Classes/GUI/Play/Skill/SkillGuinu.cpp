#include "GUI/Play/Skill/SkillGuinu.h"

SkillGuinu::~SkillGuinu() = default;
bool SkillGuinu::init() { return SkillBase::init(); }
void SkillGuinu::showSkillEffect() {}
void SkillGuinu::skillAttackCallback(const play::DamageFloats& /*vector*/) {}
void SkillGuinu::delSkillEffect() {}
void SkillGuinu::hurtCallback(const play::DamageInts& /*damage*/) {}
void SkillGuinu::update(float /*dt*/) {}
void SkillGuinu::showBloodWord(const play::DamageInts& /*damage*/) {}
void SkillGuinu::showBloodWordbySort(const SortHurt_Skill& /*word*/, int /*rank*/) {}
void SkillGuinu::onEffectComplete(int /*track*/) {}
void SkillGuinu::onEffectEvent(const std::string& /*name*/) {}
void SkillGuinu::play(Animation /*animation*/, bool /*loop*/) {}
void SkillGuinu::restoreHeroBody() {}
