#include "GUI/Play/Skill/SkillLeizang.h"

bool SkillLeizang::init() { return SkillBase::init(); }
