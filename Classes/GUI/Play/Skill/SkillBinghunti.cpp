#include "GUI/Play/Skill/SkillBinghunti.h"

bool SkillBinghunti::init() { return SkillBase::init(); }
void SkillBinghunti::showSkillEffect() {}
void SkillBinghunti::delSkillEffect() {}
void SkillBinghunti::destroySkillEffect() {}
void SkillBinghunti::onTick() {}
void SkillBinghunti::onEffectComplete(int /*track*/) {}
void SkillBinghunti::takeReductionBack() {}
