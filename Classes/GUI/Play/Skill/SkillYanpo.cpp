#include "GUI/Play/Skill/SkillYanpo.h"

bool SkillYanpo::init() { return SkillBase::init(); }
void SkillYanpo::onMonsterStruck(MonsterBase& /*monster*/, float /*dealt*/) {}
