#include "GUI/Play/Skill/SkillXieshenti.h"

bool SkillXieshenti::init() { return SkillBase::init(); }
void SkillXieshenti::showSkillEffect() {}
void SkillXieshenti::delSkillEffect() {}
void SkillXieshenti::destroySkillEffect() {}
void SkillXieshenti::onTimeUp() {}
void SkillXieshenti::onEffectComplete(int /*track*/) {}
void SkillXieshenti::takeBuffBack() {}
