// Thunder roam (skill 10): one thunder hit; rage does not strengthen it.
#pragma once

#include "GUI/Play/Skill/SkillStrike.h"

class SkillLeiyou : public SkillStrike {
public:
    SkillLeiyou() : SkillStrike(kSkillLeiyou) {}
    bool init() override;

protected:
    float grownRate_ = 0.0f;  // E[0]
};
