#include "GUI/Play/Skill/SkillShuangzhan.h"

bool SkillShuangzhan::init() { return SkillBase::init(); }
void SkillShuangzhan::onMonsterStruck(MonsterBase& /*monster*/, float /*dealt*/) {}
