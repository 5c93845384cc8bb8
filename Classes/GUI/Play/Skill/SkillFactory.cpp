#include "GUI/Play/Skill/SkillFactory.h"

SkillBase* SkillFactory::Create(const EGameSkillID& /*id*/) { return nullptr; }
