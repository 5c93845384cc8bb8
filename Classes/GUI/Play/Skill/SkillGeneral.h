// The skill of an id that has no class of its own: the common initialisation and nothing more. It
// has no effect node, hits nothing and never removes itself.
#pragma once

#include "GUI/Play/Skill/SkillBase.h"

class SkillGeneral : public SkillBase {
public:
    explicit SkillGeneral(EGameSkillID id) : SkillBase(id) {}
};
