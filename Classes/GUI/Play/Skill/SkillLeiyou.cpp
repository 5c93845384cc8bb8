#include "GUI/Play/Skill/SkillLeiyou.h"

bool SkillLeiyou::init() { return SkillBase::init(); }
