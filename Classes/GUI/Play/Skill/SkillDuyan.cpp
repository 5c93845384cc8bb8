#include "GUI/Play/Skill/SkillDuyan.h"

bool SkillDuyan::init() { return SkillBase::init(); }
void SkillDuyan::onMonsterStruck(MonsterBase& /*monster*/, float /*dealt*/) {}
